#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "app/logic/navigation.h"
#include "app/pos_app.h"
#include "app/service_hooks.h"
#include "app/splash_screen.h"
#include "app/startup.h"
#include "app_test_util.h"
#include "core/db.h"
#include "core/translator.h"
#include "customers/customer_form_card.h"
#include "customers/logic/customer_records.h"
#include "previews/receipt_preview.h"
#include "printing/logic/invoice_document.h"
#include "reminders/reminder_popup.h"
#include "support/layout_audit.h"
#include "support/program_fonts.h"
#include "support/shown_texts.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/modal_window.h"

namespace pos {
namespace {

using test::on_screen;
using test::on_view;

class LoadingTest : public ::testing::Test {
 protected:
  void TearDown() override { translator().set_language("ar"); }
  test::TempProgramDir dir_;
};

TEST_F(LoadingTest, FirstStepIsOnScreenWhenTheConstructorReturns) {
  translator().set_language("fr");
  app::POSApp::Options options;
  options.loading_step_ms = 60000;
  app::POSApp window(test::employee("admin", {}), options);
  ASSERT_TRUE(window.splash());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.splash()->status_label()->text(), _("splash_step_sales"));
  EXPECT_EQ(window.splash()->progress()->value(), 150);
  EXPECT_EQ(window.sidebar(), nullptr) << "pages are built only after the splash";

  bool loaded = false;
  QObject::connect(&window, &app::POSApp::interface_loaded, [&] { loaded = true; });
  window.finish_loading();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(window.splash(), nullptr);
  EXPECT_TRUE(window.isVisible());
  ASSERT_TRUE(window.sidebar());
  QWidget* first_page = window.tab();
  loaded = false;
  window.finish_loading();
  EXPECT_FALSE(loaded) << "a second call does nothing";
  EXPECT_EQ(window.tab(), first_page);
}

TEST_F(LoadingTest, StepsRunThroughToTheMainInterface) {
  app::POSApp::Options options;
  options.loading_step_ms = 5;
  options.loading_done_ms = 5;
  app::POSApp window(test::employee("cashier", {"pos"}), options);
  bool loaded = false;
  QObject::connect(&window, &app::POSApp::interface_loaded, [&] { loaded = true; });
  ASSERT_TRUE(test::wait_until([&] { return loaded; }));
  EXPECT_EQ(window.tab_key(), "sales");
}

struct PopupProbe {
  int builds = 0;
  int popups = 0;
  bool fail = false;
  std::vector<app::ReminderLine> lines;
};

class ReminderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::ReminderHooks hooks;
    hooks.build_notification_lines = [this] {
      ++probe_.builds;
      if (probe_.fail) throw std::runtime_error("no such table: sales_transactions");
      return probe_.lines;
    };
    hooks.show_popup = [this](QWidget* room, const std::vector<app::ReminderLine>&, bool) {
      ++probe_.popups;
      auto* popup = new QLabel("reminder", room);
      popup->show();
      return popup;
    };
    app::set_reminder_hooks(hooks);
  }
  void TearDown() override { app::set_reminder_hooks({}); }

  void set(const QString& key, const QString& value) {
    auto conn = connect_db();
    conn.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {key, value});
    conn.commit();
  }

  test::TempProgramDir dir_;
  PopupProbe probe_;
};

TEST_F(ReminderTest, AFreshPopupReplacesTheOldOneAndNothingDueKeepsIt) {
  probe_.lines = {{"💰", "debt due", "#e74c3c"}};
  auto window = test::loaded_window(test::employee("admin", {}));
  EXPECT_EQ(probe_.builds, 1) << "the first check runs when the interface loads";
  QPointer<QWidget> first = window->session_timers()->debt_notification_popup();
  ASSERT_TRUE(first);

  window->restart_debt_notification_timer();
  EXPECT_FALSE(first) << "the old pop-up is destroyed";
  QPointer<QWidget> second = window->session_timers()->debt_notification_popup();
  ASSERT_TRUE(second);

  probe_.lines.clear();
  window->restart_debt_notification_timer();
  EXPECT_TRUE(second) << "nothing due leaves the open pop-up";
  EXPECT_EQ(probe_.popups, 2);
}

TEST_F(ReminderTest, SwitchedOffStillChecksOnSchedule) {
  set("debt_notifications_enabled", "0");
  probe_.lines = {{"💰", "debt due", "#e74c3c"}};
  auto window = test::loaded_window(test::employee("admin", {}));
  EXPECT_EQ(probe_.builds, 0);
  EXPECT_EQ(window->session_timers()->debt_notification_popup(), nullptr);
  set("debt_notifications_enabled", "1");
  window->restart_debt_notification_timer();
  EXPECT_EQ(probe_.popups, 1);
}

TEST_F(ReminderTest, AFailingCheckIsPrintedAndTheWindowGoesOn) {
  probe_.fail = true;
  set("debt_notification_interval", "abc");
  testing::internal::CaptureStderr();
  auto window = test::loaded_window(test::employee("admin", {}));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Debt notification error: no such table: sales_transactions"),
            std::string::npos);
  EXPECT_EQ(window->session_timers()->debt_notification_popup(), nullptr);
}

// The program's own reminder check, over a real main window, on what the database holds due.
class ReminderCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto conn = connect_db();
    conn.execute("INSERT INTO customers (name, debt) VALUES (?, 4500)", {kCustomer});
    for (const char* due : {"2024-04-02", "2024-05-02", "2024-06-02"})
      conn.execute(
          "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, "
          "remaining_debt, due_date) VALUES (?, 1500, 0, 1500, ?)",
          {kCustomer, QString::fromLatin1(due)});
    conn.commit();
    app::install_reminder_hooks();
  }
  void TearDown() override {
    app::set_reminder_hooks({});
    translator().set_language("ar");
  }

  static reminders::DebtNotificationPopup* card(app::POSApp& window) {
    return qobject_cast<reminders::DebtNotificationPopup*>(
        window.session_timers()->debt_notification_popup());
  }

  // A long name, so that the card widens to its widest.
  const QString kCustomer = QStringLiteral("Boulangerie et patisserie Ben Youcef du centre-ville");
  test::TempProgramDir dir_;
};

// The card lies in the window beside the sidebar, never over its logout button or user line, on
// the side the language puts the sidebar, below the page and above the sync bar, folded or
// unfolded; in the program's font and without it, whose texts make the sidebar wider.
TEST_F(ReminderCardTest, TheCardStandsClearOfTheSidebarAndTheSyncBarOnEveryTillScreen) {
  for (const test::ProgramFont font : test::kProgramFonts) {
    SCOPED_TRACE(test::font_name(font));
    const test::ProgramFontScope scope(font);
    test::on_every_till_screen(test::employee("admin", {}), [](app::POSApp& window) {
      QPointer<QWidget> popup = card(window);
      ASSERT_TRUE(popup);
      ASSERT_TRUE(window.sync_bar());
      for (const char* bar : {"folded", "unfolded"}) {
        SCOPED_TRACE(bar);
        // The card takes its place again when the bar unfolds.
        QTest::qWait(150);
        ASSERT_TRUE(popup && popup->isVisible());
        const QRect side = on_screen(window.sidebar());
        const QRect sync = on_screen(window.sync_bar());
        const QRect shown = on_screen(popup);
        EXPECT_FALSE(shown.intersects(side)) << "card " << shown.x() << "+" << shown.width()
                                             << ", sidebar " << side.x() << "+" << side.width();
        EXPECT_LT(shown.bottom(), sync.top())
            << "card down to " << shown.bottom() << ", sync bar from " << sync.top();
        EXPECT_LT(on_screen(window.page_host()).bottom(), shown.top()) << "the page ends above";
        EXPECT_TRUE(on_screen(&window).contains(shown));
        window.sync_bar()->toggle_sync_bar();
      }
      delete popup.data();
    });
  }
}

// Where the card stands in its window: in its room below the page, as wide as the page, 20 px
// from the sidebar and from the window's other edge, just above the sync bar.
void expect_in_its_room(app::POSApp& window, const QWidget* popup, const char* when) {
  SCOPED_TRACE(when);
  ASSERT_TRUE(popup && popup->isVisible());
  const QRect side = on_screen(window.sidebar());
  const QRect shown = on_screen(popup);
  const QRect page = on_screen(window.page_host());
  const int bottom = window.sync_bar() ? on_screen(window.sync_bar()).top() - 1
                                       : on_screen(window.centralWidget()).bottom();
  EXPECT_EQ(shown.bottom() + 10, bottom) << "card down to " << shown.bottom();
  EXPECT_LT(page.bottom(), shown.top());
  EXPECT_EQ(shown.left(), page.left());
  EXPECT_EQ(shown.right(), page.right());
  const bool sidebar_left = side.center().x() < on_screen(&window).center().x();
  const int near_x = sidebar_left ? shown.left() - 20 : shown.right() + 20;
  const int far_x = sidebar_left ? shown.right() + 20 : shown.left() - 20;
  EXPECT_EQ(near_x, sidebar_left ? side.right() + 1 : side.left() - 1);
  EXPECT_EQ(far_x, sidebar_left ? on_screen(&window).right() : on_screen(&window).left());
}

// The first main window of the day is shown maximised before the card is built, and a window
// manager may maximise it later still: either way the card stands in its room as soon as the
// window is drawn, and it goes along when the window moves.
TEST_F(ReminderCardTest, TheCardIsPlacedRightAtTheFirstShowOfAMaximisedWindow) {
  for (const QSize& size : test::kAuditSizes) {
    SCOPED_TRACE(size.width());
    auto window = test::loaded_window(test::employee("admin", {}), {}, test::audit_screen(size));
    test::flush_events();
    ASSERT_TRUE(window->isMaximized());
    expect_in_its_room(*window, card(*window), "at the first show");

    window->showNormal();
    test::flush_events();
    expect_in_its_room(*window, card(*window), "restored");
    const QPoint offset = on_screen(card(*window)).topLeft() - window->mapToGlobal(QPoint(0, 0));
    window->move(window->pos() + QPoint(30, 20));
    test::flush_events();
    EXPECT_EQ(on_screen(card(*window)).topLeft() - window->mapToGlobal(QPoint(0, 0)), offset)
        << "the card moves with its window";

    window->showMaximized();
    test::flush_events();
    expect_in_its_room(*window, card(*window), "maximised again");
  }
}

// The widget a click at `global` reaches: a window of its own above the main window (a tool
// window stays over its owner, one kept on top over all), else the main window's topmost child
// there.
QWidget* taking_click(QWidget* main_window, QPoint global) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == main_window || !top->isVisible() || !top->geometry().contains(global)) continue;
    if (top->parentWidget() || (top->windowFlags() & Qt::WindowStaysOnTopHint)) {
      QWidget* child = top->childAt(top->mapFromGlobal(global));
      return child ? child : top;
    }
  }
  QWidget* child = main_window->childAt(main_window->mapFromGlobal(global));
  return child ? child : main_window;
}

// With the card up, a dialog over the window and a document preview take the clicks on every one
// of their buttons, those over the card's corner too: the card lies beneath them.
TEST_F(ReminderCardTest, ADialogAndThePreviewOpenedOverTheCardTakeTheClicksOnTheirButtons) {
  const UserData admin = test::employee("admin", {});
  int over_the_card = 0;
  test::on_every_till_screen(admin, [&](app::POSApp& window) {
    QPointer<QWidget> popup = card(window);
    ASSERT_TRUE(popup);
    QTest::qWait(100);
    const auto check_buttons = [&](QWidget* dialog, const char* what) {
      SCOPED_TRACE(what);
      ASSERT_TRUE(dialog);
      test::flush_events();
      int buttons = 0;
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        const QPoint centre = button->mapToGlobal(button->rect().center());
        // A button scrolled out of the dialog's view is reached by scrolling first.
        if (!button->isVisible() || !on_view(button).contains(centre)) continue;
        ++buttons;
        over_the_card += on_screen(popup).contains(centre);
        QWidget* hit = taking_click(&window, centre);
        EXPECT_TRUE(hit == button || button->isAncestorOf(hit))
            << test::describe_widget(button).toStdString() << " gives its click to "
            << test::describe_widget(hit).toStdString();
      }
      EXPECT_GT(buttons, 1);
    };

    printing::InvoiceSale sale;
    sale.id = QStringLiteral("7");
    sale.date = QStringLiteral("2024-06-02 10:00:00");
    sale.customer.name = kCustomer;
    sale.lines = {{QStringLiteral("Lait"), 2, 150.0, 300.0, {}}};
    sale.totals.total = 300.0;
    sale.totals.paid = 300.0;
    auto* preview =
        new previews::ReceiptPreviewWindow(window.tab(), printing::build_invoice_document(sale));
    check_buttons(preview, "the receipt preview");
    // A real click through the window reaches the preview's cancel button.
    const QPointer<QWidget> open_preview = preview;
    QPushButton* cancel = preview->btn_cancel();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      window.mapFromGlobal(cancel->mapToGlobal(cancel->rect().center())));
    test::flush_events();
    EXPECT_FALSE(open_preview && !preview->is_closing()) << "the cancel button closes it";

    std::optional<customers::CustomerRecord> customer;
    {
      auto conn = connect_db();
      customer = customers::load_customer(conn, 1);
    }
    ASSERT_TRUE(customer);
    QWidget* form = CustomerFormCard::open(window.tab(), admin, customer, {});
    check_buttons(form, "the customer's edit card");
    if (auto* entry = dynamic_cast<ModalEntry*>(form)) entry->close_modal();
    test::flush_events();
  });
  EXPECT_GT(over_the_card, 0) << "no button of the dialogs lay over the card's corner";
}

// Whatever page is shown, the card leaves every control of it within reach: it stands where the
// page has room, or folds to its title row.
TEST_F(ReminderCardTest, TheCardCoversNoControlOfAnyPageOnEveryTillScreen) {
  const UserData admin = test::employee("admin", {});
  test::on_every_till_screen(admin, [&](app::POSApp& window) {
    for (const app::NavEntry& entry : app::visible_entries(admin, true)) {
      SCOPED_TRACE(entry.label_key.toStdString());
      if (!window.show_page(entry.label_key)) continue;
      QTest::qWait(100);
      QStringList covered;
      const auto nothing_covered = [&] {
        covered.clear();
        QWidget* popup = card(window);
        if (!popup || !popup->isVisible()) return false;
        const QRect shown = on_screen(popup);
        for (QWidget* w : window.tab()->findChildren<QWidget*>()) {
          const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                               qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                               qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
          if (!control || !w->isVisible() || !w->isEnabled()) continue;
          if (on_view(w).intersects(shown)) covered << test::describe_widget(w);
        }
        return covered.isEmpty();
      };
      EXPECT_TRUE(test::wait_until(nothing_covered, 3000))
          << "the card covers " << covered.join(", ").toStdString();
    }
  });
}

// The window with the card up, open and folded, shows nothing cut or clipped and, dark, nothing
// light, in each language at every till size.
TEST_F(ReminderCardTest, TheWindowWithTheCardUpPassesTheLayoutAudit) {
  for (const test::AuditCase& c : test::audit_cases()) {
    SCOPED_TRACE(c.name());
    const test::AuditCaseScope scope(c);
    auto window = test::loaded_window(test::employee("admin", {}), {}, test::audit_screen(c.size));
    ASSERT_TRUE(test::show_on_screen(window.get(), c.size));
    reminders::DebtNotificationPopup* popup = card(*window);
    ASSERT_TRUE(popup);
    for (const char* form : {"open", "folded"}) {
      if (popup->folded() != (form == std::string("folded"))) popup->fold_button()->click();
      test::wait_layout_settled(window.get());
      ASSERT_TRUE(popup->isVisible());
      test::expect_layout_clean(window.get(), std::string("the card ") + form);
    }
  }
}

// A live switch of the language builds the card again: its lines in the new language, beside
// the sidebar where the new language puts it, below the page.
TEST_F(ReminderCardTest, TheCardFollowsALiveLanguageSwitch) {
  auto window = test::loaded_window(test::employee("admin", {}));
  window->show();
  QPointer<reminders::DebtNotificationPopup> arabic = card(*window);
  ASSERT_TRUE(arabic);
  EXPECT_FALSE(test::arabic_texts(arabic).isEmpty());

  translator().set_language("en");
  window->refresh_ui();
  test::flush_events();
  QTest::qWait(150);
  EXPECT_FALSE(arabic) << "the card of the old language is gone";
  QPointer<reminders::DebtNotificationPopup> english = card(*window);
  ASSERT_TRUE(english);
  // The 800-px test screen's room holds one column: two lines and the count of the third.
  ASSERT_EQ(english->line_texts().size(), 2);
  EXPECT_EQ(english->findChild<QPushButton*>("reminder_more")->text(), "+1");
  for (const QString& line : english->line_texts()) {
    EXPECT_TRUE(line.contains(kCustomer)) << line.toStdString();
    EXPECT_TRUE(line.contains("(Due: ")) << line.toStdString();
  }
  EXPECT_EQ(test::arabic_texts(english), QStringList());
  const QRect side = on_screen(window->sidebar());
  EXPECT_FALSE(on_screen(english).intersects(side));
  EXPECT_LT(side.x(), on_screen(english).x()) << "English puts the sidebar, and the card, left";
}

// Eight lines due: the fixture's three sales, Salim's 200,000 and Nadia's debt, and three
// products low on stock, each with its English and French name. On every till screen, in each
// language, every line can be read: on the card, or in the dialog its count opens, scrolled to;
// a product shows under its name in the interface language.
TEST_F(ReminderCardTest, EveryDueLineIsWithinReachOnEveryTillScreen) {
  {
    auto conn = connect_db();
    for (const auto& [name, debt, due] :
         {std::tuple{"Salim Haddad", 200000, "2024-07-02"}, {"Nadia Benali", 700, "2024-08-02"}}) {
      conn.execute("INSERT INTO customers (name, debt) VALUES (?, ?)",
                   {QString::fromLatin1(name), debt});
      conn.execute(
          "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, "
          "remaining_debt, due_date) VALUES (?, ?, 0, ?, ?)",
          {QString::fromLatin1(name), debt, debt, QString::fromLatin1(due)});
    }
    conn.execute(
        "INSERT INTO products (barcode, name, name_en, name_fr, stock, min_stock) VALUES "
        "('61', 'حليب نصف دسم 1 لتر', 'Semi-skimmed milk 1L', 'Lait demi-écrémé 1L', 2, 10), "
        "('62', 'زيت الزيتون', 'Olive oil 1L', 'Huile d''olive 1L', 1, 5), "
        "('63', 'سكر أبيض', 'White sugar 1kg', 'Sucre blanc 1kg', 0, 5)");
    conn.commit();
  }
  const QStringList due = {"2024-04-02", "2024-05-02", "2024-06-02", "2024-07-02", "2024-08-02"};
  const std::map<QString, QStringList> products = {
      {"ar", {"حليب نصف دسم 1 لتر", "زيت الزيتون", "سكر أبيض"}},
      {"en", {"Semi-skimmed milk 1L", "Olive oil 1L", "White sugar 1kg"}},
      {"fr", {"Lait demi-écrémé 1L", "Huile d'olive 1L", "Sucre blanc 1kg"}},
  };
  for (const char* lang : test::kAuditLanguages) {
    translator().set_language(QString::fromLatin1(lang));
    for (const QSize& size : test::kAuditSizes) {
      SCOPED_TRACE(std::string(lang) + " " + std::to_string(size.width()));
      auto window = test::loaded_window(test::employee("admin", {}), {}, test::audit_screen(size));
      ASSERT_TRUE(test::show_on_screen(window.get(), size));
      reminders::DebtNotificationPopup* shown = card(*window);
      ASSERT_TRUE(shown);
      QTest::qWait(100);
      const QStringList wanted = due + products.at(QString::fromLatin1(lang));
      // The lines read whole on the card.
      QStringList on_card;
      for (const QLabel* line : shown->findChildren<QLabel*>("reminder_line"))
        if (line->isVisible() && on_view(line) == on_screen(line)) on_card << line->text();
      QStringList left;
      for (const QString& text : wanted)
        if (on_card.filter(text).isEmpty()) left << text;
      if (left.isEmpty()) continue;
      // The count of the rest takes a click where it shows, and opens every line.
      auto* more = shown->findChild<QPushButton*>("reminder_more");
      ASSERT_TRUE(more && more->isVisible()) << "lines out of reach: " << qPrintable(left.join(", "));
      EXPECT_EQ(more->text(), QStringLiteral("+%1").arg(8 - on_card.size()));
      const QPoint centre = more->mapTo(window.get(), more->rect().center());
      EXPECT_EQ(window->childAt(centre), more);
      QTest::mouseClick(more, Qt::LeftButton);
      test::flush_events();
      auto* dialog = window->findChild<ModalWindow*>("reminder_all_lines");
      ASSERT_TRUE(dialog && dialog->isVisible());
      auto* area = dialog->findChild<QScrollArea*>();
      ASSERT_TRUE(area);
      const auto lines = dialog->findChildren<QLabel*>("reminder_all_line");
      EXPECT_EQ(lines.size(), 8);
      for (const QString& text : wanted) {
        SCOPED_TRACE(text.toStdString());
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const QLabel* l) { return l->text().contains(text); });
        ASSERT_NE(it, lines.end());
        area->ensureWidgetVisible(*it, 0, 0);
        test::flush_events();
        EXPECT_TRUE((*it)->isVisible());
        EXPECT_EQ(on_view(*it), on_screen(*it)) << "read whole in the dialog";
        EXPECT_GE((*it)->height(), (*it)->heightForWidth((*it)->width()));
      }
      for (const QLabel* line : lines)
        for (const QString& product : products.at("ar"))
          if (QString::fromLatin1(lang) != "ar") {
            EXPECT_FALSE(line->text().contains(product)) << line->text().toStdString();
          }
      dialog->btn_close()->click();
      test::flush_events();
      EXPECT_FALSE(window->findChild<ModalWindow*>("reminder_all_lines"));
    }
  }
}

}  // namespace
}  // namespace pos
