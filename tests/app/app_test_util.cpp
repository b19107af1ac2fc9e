/*
 * Puts the real main window into a known state for tests and measures where its widgets stand. A
 * window is built with its loading delays at zero and the event loop is run until it reports
 * itself loaded; the tour of till screens repeats that for each language and size and hands each
 * window to the test. Reminder lines pass through a hook that cuts them to a count the test holds.
 * Rectangles are in global coordinates, so widgets of different windows can be compared.
 */
#include "app_test_util.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "app/service_hooks.h"
#include "app/startup.h"
#include "core/translator.h"
#include "support/layout_audit.h"

namespace pos::test {

// `shown` is kept as a pointer and read each time the lines are built, so it must outlive the
// hooks.
void add_long_due_debts_on_the_card(db::Connection& conn, const size_t* shown) {
  for (const char* name : {"Boulangerie et Pâtisserie Ben Youcef du Centre-Ville",
                           "Entreprise Nour de Distribution Alimentaire",
                           "Superette El Baraka des Quatre Chemins"}) {
    conn.execute("INSERT INTO customers (name, debt, credit_limit) VALUES (?, 1234567.89, 0)",
                 {QString::fromUtf8(name)});
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, "
        "payment_method, remaining_debt, due_date, date) VALUES (?, 1234567.89, 0, 'credit', "
        "1234567.89, '2024-01-02', '2023-12-02 10:00:00')",
        {QString::fromUtf8(name)});
  }
  conn.commit();
  app::install_reminder_hooks();
  app::ReminderHooks hooks = app::reminder_hooks();
  // Taken after the real hooks are installed, so the wrapper below cuts the real check's lines.
  const auto all = hooks.build_notification_lines;
  hooks.build_notification_lines = [shown, all] {
    std::vector<app::ReminderLine> lines = all();
    // The smaller count keeps resize from adding blank lines: with 3 lines, 2 leaves two and 5
    // leaves three.
    lines.resize(std::min(lines.size(), *shown));
    return lines;
  };
  app::set_reminder_hooks(hooks);
}

UserData employee(const QString& role, const QStringList& permissions, qint64 id,
                  const QString& full_name) {
  UserData user;
  user.id = id;
  user.username = QStringLiteral("user");
  user.role = role;
  user.full_name = full_name;
  user.permissions = permissions;
  return user;
}

std::unique_ptr<app::POSApp> loaded_window(const UserData& user, std::vector<app::PageSpec> pages,
                                           QScreen* screen) {
  app::POSApp::Options options;
  options.loading_step_ms = 0;
  options.loading_done_ms = 0;
  options.pages = std::move(pages);
  auto window = std::make_unique<app::POSApp>(user, std::move(options));
  // The loading steps run from the event loop, so the window is laid out on this screen.
  if (screen) window->setScreen(screen);
  bool loaded = false;
  // Connected before the event loop runs, so the signal can't be missed.
  const auto connection =
      QObject::connect(window.get(), &app::POSApp::interface_loaded, [&loaded] { loaded = true; });
  EXPECT_TRUE(wait_until([&] { return loaded; }));
  // The slot writes to a local variable, so it must not outlive this call.
  QObject::disconnect(connection);
  return window;
}

void on_every_till_screen(const UserData& user, const std::function<void(app::POSApp&)>& body) {
  for (const QString& lang : audit_languages()) {
    translator().set_language(lang);
    for (const QSize& size : kAuditSizes) {
      SCOPED_TRACE(lang.toStdString() + " " + std::to_string(size.width()));
      auto window = loaded_window(user, {}, audit_screen(size));
      ASSERT_TRUE(show_on_screen(window.get(), size));
      body(*window);
    }
  }
  translator().set_language(QStringLiteral("ar"));
}

QRect on_screen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Clips `w` by each ancestor below its window: a widget 40 px tall from y 500, in a panel ending
// at 519, keeps 20 px. Scrolled wholly out of view, it gives an empty rectangle.
QRect on_view(const QWidget* w) {
  QRect shown = on_screen(w);
  for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    shown &= on_screen(p);
  return shown;
}

}  // namespace pos::test
