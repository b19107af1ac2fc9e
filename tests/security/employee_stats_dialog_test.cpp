/*
 * Opens the statistics window for seeded employees and checks its card texts, window settings,
 * mirrored layout and closing. The fixture writes sales and one shift straight into the test
 * database; values() then builds a window for one username and returns its card texts in order.
 * The window sits in a guarded pointer that the tests share, so a test that needs a second window
 * deletes the first itself, and TearDown() removes what is left.
 */
#include "security/employee_stats_dialog.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "core/db.h"
#include "core/translator.h"
#include "security_dialog_fixture.h"

namespace pos {
namespace {

using test::flush_events;
using test::SecurityDialogTest;

class StatsDialogTest : public SecurityDialogTest {
 protected:
  void SetUp() override {
    SecurityDialogTest::SetUp();
    const qint64 sara = add_employee(QStringLiteral("sara"), QStringLiteral("x"));
    add_employee(QStringLiteral("idle"), QStringLiteral("x"));
    db::Connection conn = connect_db();
    const QString sale = QStringLiteral(
        "INSERT INTO sales_transactions (customer_name, employee_id, total_amount) "
        "VALUES ('c', ?, ?)");
    conn.execute(sale, {sara, 1500.0});
    conn.execute(sale, {sara, 250.5});
    conn.execute(sale, {sara, 1000.0});
    // This sale has a NULL employee, so its 9999.0 must stay out of sara's total: 1500.0 + 250.5 +
    // 1000.0 = 2750.5.
    conn.execute(sale, {QVariant(), 9999.0});
    conn.execute(QStringLiteral("INSERT INTO shifts (employee_id, start_time) VALUES (?, ?)"),
                 {sara, QStringLiteral("2026-02-27 08:15:00")});
    conn.commit();
  }
  void TearDown() override {
    // The pointer is null once the window has destroyed itself, and deleting null does nothing, so
    // this also works after the close test.
    delete dialog.data();
    flush_events();
    SecurityDialogTest::TearDown();
  }
  QStringList values(const QString& user) {
    dialog = new UserStatsDialog(nullptr, user);
    QStringList out;
    for (QLabel* l : dialog->value_labels()) out << l->text();
    return out;
  }
  // Grid cell of the card holding the value label.
  std::pair<int, int> cell(int card) {
    QWidget* frame = dialog->value_labels()[card]->parentWidget();
    // The cast is unchecked: it holds only while the card's direct parent is laid out by a
    // QGridLayout.
    auto* grid = static_cast<QGridLayout*>(frame->parentWidget()->layout());
    int r = 0, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(frame), &r, &c, &rs, &cs);
    return {r, c};
  }
  QPointer<UserStatsDialog> dialog;
};

TEST_F(StatsDialogTest, ShowsTheEmployeesFigures) {
  // The average is 2750.5 / 3 = 916.833..., shown with two decimals.
  EXPECT_EQ(values(QStringLiteral("sara")),
            QStringList({"2,750.50", "3", "916.83", "2026-02-27 08:15:00"}));
  EXPECT_EQ(dialog->windowTitle(), "Statistics for: sara");
  EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
}

TEST_F(StatsDialogTest, EmployeeWithoutSalesOrShifts) {
  EXPECT_EQ(values(QStringLiteral("idle")),
            QStringList({"0.00", "0", "0.00", "Not logged in yet"}));
}

TEST_F(StatsDialogTest, UnknownAccountShowsNoCards) {
  EXPECT_TRUE(values(QStringLiteral("nobody")).isEmpty());
  EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("stats_close")));
}

TEST_F(StatsDialogTest, CardsStartAtTheReadingSide) {
  values(QStringLiteral("sara"));
  EXPECT_EQ(cell(0), std::make_pair(0, 0));  // total at the top left
  EXPECT_EQ(cell(3), std::make_pair(1, 1));  // last seen at the bottom right
  // No window is open while the language changes, so the next one is built in Arabic: the columns
  // swap and the rows stay.
  delete dialog.data();
  translator().set_language(QStringLiteral("ar"));
  values(QStringLiteral("sara"));
  EXPECT_EQ(cell(0), std::make_pair(0, 1));
  EXPECT_EQ(cell(3), std::make_pair(1, 0));
}

TEST_F(StatsDialogTest, CloseButtonDestroysTheWindow) {
  values(QStringLiteral("sara"));
  dialog->show();
  dialog->findChild<QPushButton*>(QStringLiteral("stats_close"))->click();
  flush_events();
  // A null pointer proves the window was destroyed, not merely hidden.
  EXPECT_TRUE(dialog.isNull());
}

}  // namespace
}  // namespace pos
