// A date set inside a text reads year, month, day from the left, as it is written and typed, in
// every language: the till's due-date hint, the product editor's expiry hint, the reminder card's
// due date and a sync line's date. After Arabic words a date's digits were taken for Arabic ones
// and its parts read from the right ("مثال: 31-12-2026" for 2026-12-31), and a cashier who typed
// the hint as shown was refused.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "app/service_hooks.h"
#include "app/startup.h"
#include "app/sync_bar.h"
#include "app_test_util.h"
#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/log_text.h"
#include "core/translator.h"
#include "products/products_list_tab.h"
#include "reminders/reminder_popup.h"
#include "sales/cart_panel.h"
#include "sales/sales_tab.h"
#include "support/layout_audit.h"
#include "support/reading_order.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

class DatesInTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto conn = connect_db();
    conn.execute("INSERT INTO customers (name, debt) VALUES (?, 4500)",
                 {QString::fromUtf8("مؤسسة النور للتوزيع")});
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, "
        "remaining_debt, due_date) VALUES (?, 4500, 0, 4500, '2024-11-30')",
        {QString::fromUtf8("مؤسسة النور للتوزيع")});
    conn.commit();
    app::install_reminder_hooks();
  }
  void TearDown() override {
    app::set_reminder_hooks({});
    translator().set_language(QStringLiteral("ar"));
  }

  TempProgramDir dir_;
  const UserData admin_ = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
};

TEST_F(DatesInTextsTest, ADateReadsYearMonthDayFromTheLeft) {
  const char* const languages[] = {"ar", "en", "fr"};
  for (int language_index = 0; language_index < 3; ++language_index) {
    const char* lang = languages[language_index];
    SCOPED_TRACE(lang);
    translator().set_language(QString::fromLatin1(lang));
    auto window = loaded_window(admin_, {}, audit_screen(kAuditSizes[1]));
    ASSERT_TRUE(show_on_screen(window.get(), kAuditSizes[1]));
    // The hints' example date, left to right.
    const QStringList hint_date = {QStringLiteral("2026"), QStringLiteral("-12-"),
                                   QStringLiteral("31")};

    ASSERT_TRUE(window->show_page(QStringLiteral("sales")));
    auto* tab = qobject_cast<SalesTab*>(window->tab());
    ASSERT_NE(tab, nullptr);
    auto* due = tab->cart_panel()->due_date_row()->findChild<QLineEdit*>();
    ASSERT_NE(due, nullptr);
    EXPECT_TRUE(reads_in_order(due->placeholderText(), hint_date, false)) << "the due-date hint";

    auto* card = qobject_cast<reminders::DebtNotificationPopup*>(
        window->session_timers()->debt_notification_popup());
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(card->line_texts().isEmpty());
    const QString line = card->line_texts().first();
    EXPECT_TRUE(line.contains(QStringLiteral("2024-11-30"))) << line.toStdString();
    EXPECT_TRUE(reads_in_order(
        line, {QStringLiteral("2024"), QStringLiteral("-11-"), QStringLiteral("30")}, false))
        << "the card's due date";

    // Each language's line has its own day: the bar also shows the lines stored by the windows
    // before this one, and the line to read is the one this window writes.
    const QString day = QStringLiteral("2025-10-%1").arg(27 + language_index);
    window->cloud_manager()->add_log(
        log_text(QStringLiteral("log_sale_refused_figures"),
                 {QStringLiteral("9"), QString::fromUtf8("مؤسسة النور للتوزيع"),
                  day + QStringLiteral(" 09:15:00"),
                  log_text(QStringLiteral("log_sale_figures_negative"))}));
    // The bar keeps two lines: take this one the moment it shows, before others push it out.
    QString sync_line;
    ASSERT_TRUE(wait_until([&] {
      for (const QString& shown : window->sync_bar()->log_label()->text().split('\n'))
        if (shown.contains(day)) sync_line = shown;
      return !sync_line.isEmpty();
    }));
    EXPECT_TRUE(reads_in_order(sync_line,
                               {QStringLiteral("2025"), QStringLiteral("-10-"),
                                day.right(2), QStringLiteral("09:15")},
                               false))
        << "the sync line's date";

    ASSERT_TRUE(window->show_page(QStringLiteral("products")));
    auto* list = window->findChild<products::ProductsListTab*>();
    ASSERT_NE(list, nullptr);
    list->toolbar_button(0)->click();
    QLineEdit* expiry = nullptr;
    ASSERT_TRUE(wait_until([&] {
      expiry = window->findChild<QLineEdit*>(QStringLiteral("expiry_date_ent"));
      return expiry != nullptr;
    }));
    EXPECT_TRUE(reads_in_order(expiry->placeholderText(), hint_date, false)) << "the expiry hint";
  }
}

}  // namespace
}  // namespace pos::test
