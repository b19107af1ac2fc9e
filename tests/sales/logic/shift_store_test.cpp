// Cash-register shifts: what the drawer should hold, opening and closing with their log rows and
// refusals, and the history of closed shifts.
#include "sales/logic/shift_store.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

namespace pos::sales {
namespace {

// Opens a new connection at each call, so a check made through it sees what was committed and not
// what another connection still holds back.
db::Connection conn() { return connect_db(); }

// Stores a sale paid in full: the one amount goes in as both total and paid. An empty shift_id
// stores a sale that belongs to no shift.
void sale(const QString& method, double paid, const QString& date, const QVariant& shift_id,
          const QString& device = "computer") {
  auto c = conn();
  c.execute(
      "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, "
      "payment_method, date, shift_id, device_type) VALUES ('c', ?, ?, ?, ?, ?, ?)",
      {paid, paid, method, date, shift_id, device});
  c.commit();
}

// Writes the row directly and not through open_shift, so a test can have two open shifts at once,
// a NULL opening cash or a shift that is closed from the start. Returns the new row's id.
qint64 open_at(const QString& stamp, const QVariant& start_cash, const QString& status = "open") {
  auto c = conn();
  c.execute(
      "INSERT INTO shifts (employee_name, start_time, start_cash, status) VALUES ('Ali', ?, "
      "?, ?)",
      {stamp, start_cash, status});
  const qint64 id = c.last_insert_rowid();
  c.commit();
  return id;
}

// Payment methods are matched by their exact spelling: "Cash" and "cash" count, "CASH" does not. A
// sale with a shift counts by that shift; one without counts by its time and device.
TEST(ExpectedCash, CountsOnlyThisDrawersCashSalesSinceTheOpening) {
  pos::test::TempProgramDir dir;
  const qint64 earlier = open_at("2024-05-01 08:00:00", 0.0, "closed");
  const qint64 id = open_at("2024-05-01 09:00:00", 1000.0);
  const struct {
    const char* method;
    QVariant shift;
    const char* date;
    const char* device;
    bool counts;
  } cases[] = {
      {"نقد", id, "2024-05-01 09:10:00", "computer", true},
      {"نقدي", id, "2024-05-01 09:11:00", "computer", true},
      {"Cash", id, "2024-05-01 09:12:00", "computer", true},
      {"cash", id, "2024-05-01 09:13:00", "computer", true},
      {"Espèces", id, "2024-05-01 09:14:00", "computer", true},
      {"بطاقة", id, "2024-05-01 09:15:00", "computer", false},
      {"Card", id, "2024-05-01 09:16:00", "computer", false},
      {"Carte", id, "2024-05-01 09:17:00", "computer", false},
      {"(دين) أجل", id, "2024-05-01 09:18:00", "computer", false},
      {"CASH", id, "2024-05-01 09:19:00", "computer", false},
      // Saved by an older version, without a shift: from the opening second on.
      {"نقد", QVariant(), "2024-05-01 09:00:00", "computer", true},
      {"نقد", QVariant(), "2024-05-01 08:59:59", "computer", false},
      // The previous shift's sale, and one pulled from the cloud inside this shift.
      {"نقد", earlier, "2024-05-01 09:20:00", "computer", false},
      {"نقد", QVariant(), "2024-05-01 09:21:00", "mobile", false},
  };
  double expected = 1000;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Each case has its own amount, 10, 20, 30 and on to 140, so a wrong total hints at the row
    // behind it. Cases 1 to 5 and 11 count: 10 + 20 + 30 + 40 + 50 + 110 = 260, which makes 1260
    // with the opening cash.
    const double paid = 10.0 * (i + 1);
    sale(QString::fromUtf8(cases[i].method), paid, cases[i].date, cases[i].shift, cases[i].device);
    if (cases[i].counts) expected += paid;
  }
  auto c = conn();
  const auto shift = get_active_shift(c);
  ASSERT_TRUE(shift);
  EXPECT_EQ(shift->id, id);
  EXPECT_DOUBLE_EQ(compute_expected_cash(c, *shift), expected);
}

TEST(ExpectedCash, ANullOpeningCashCountsZeroAndTheHigherOpenRowIsActive) {
  pos::test::TempProgramDir dir;
  open_at("2024-05-01 07:00:00", 50.0);
  // Both rows are open. The second has the higher id and is the active one, and its NULL cash must
  // read as 0, not as the 50 of the first.
  const qint64 later = open_at("2024-05-01 08:00:00", QVariant());
  auto c = conn();
  const auto shift = get_active_shift(c);
  ASSERT_TRUE(shift);
  EXPECT_EQ(shift->id, later);
  EXPECT_EQ(shift->start_cash, 0);
  EXPECT_EQ(compute_expected_cash(c, *shift), 0);
}

TEST(ShiftOpenClose, StoresTheDifferenceLogsBothAndRefusesTwice) {
  pos::test::TempProgramDir dir;
  pos::test::TestClock clock(QDateTime(QDate(2024, 5, 1), QTime(9, 0, 0)));
  const auto opened = open_shift(connect_db, {7, "", 1000});
  ASSERT_FALSE(opened.refusal);
  // A second opening is refused even for another employee, and the count below shows that it left
  // no row.
  EXPECT_EQ(open_shift(connect_db, {8, "Sara", 5}).refusal, ShiftRefusal::AlreadyOpen);
  EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM shifts").toInt(), 1);
  EXPECT_EQ(conn().scalar("SELECT employee_id FROM shifts").toInt(), 7);
  EXPECT_EQ(conn().scalar("SELECT start_time FROM shifts").toString(), "2024-05-01 09:00:00");
  sale("نقد", 200, "2024-05-01 09:30:00", opened.id);
  clock.set(QDateTime(QDate(2024, 5, 1), QTime(17, 0, 0)));
  // The drawer should hold 1000 + 200 = 1200 and 1150 were counted. The difference is counted less
  // expected, so a shortage is negative: -50.
  const auto closed = close_shift(connect_db, {opened.id, 1150, "", "Sara"});
  ASSERT_FALSE(closed.refusal);
  EXPECT_EQ(closed.close.expected_cash, 1200);
  EXPECT_EQ(closed.close.difference, -50);
  EXPECT_EQ(close_shift(connect_db, {opened.id, 1, "", ""}).refusal, ShiftRefusal::NotOpen);
  const auto row = conn().fetch_one(
      "SELECT status, end_time, end_cash, expected_cash, difference, notes FROM shifts");
  EXPECT_EQ((*row)[0].toString(), "closed");
  EXPECT_EQ((*row)[1].toString(), "2024-05-01 17:00:00");
  EXPECT_EQ((*row)[4].toDouble(), -50);
  EXPECT_EQ((*row)[5].toString(), "");
  const auto logs = conn().execute(
      "SELECT user_name, action_type, entity_type, entity_name, details FROM activity_log ORDER "
      "BY id");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].text(1), "فتح وردية");
  EXPECT_EQ(logs[0].text(2), "الصندوق");
  EXPECT_EQ(logs[0].text(4), "فتح وردية بنقد افتتاحي دج 1,000.00");
  EXPECT_EQ(logs[1].text(0), "موظف#computer");  // a nameless opener
  EXPECT_EQ(logs[1].text(4),
            "إغلاق وردية - المتوقع دج 1,200.00، المعدود دج 1,150.00، الفرق دج -50.00");
  // The log sentence stays Arabic in an English interface; only the currency changes, from a
  // leading دج to a trailing DZD.
  pos::test::LanguageGuard en("en");
  EXPECT_EQ(open_shift_log_details(1000), "فتح وردية بنقد افتتاحي 1,000.00 DZD");
  EXPECT_EQ(close_shift_log_details(1200, 1150, -50),
            "إغلاق وردية - المتوقع 1,200.00 DZD، المعدود 1,150.00 DZD، الفرق -50.00 DZD");
}

TEST(ShiftOpenClose, AFailedLogRowChangesNothing) {
  pos::test::TempProgramDir dir;
  {
    auto c = conn();
    // Makes the log INSERT abort, so the opening fails at its log row. The zero count below shows
    // that no shift stays behind without its log entry.
    c.execute(
        "CREATE TRIGGER no_log BEFORE INSERT ON activity_log BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    c.commit();
  }
  EXPECT_THROW(open_shift(connect_db, {{}, "Ali", 10}), db::DbError);
  EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM shifts").toInt(), 0);
}

TEST(ShiftHistory, TheNewestFiftyClosedShifts) {
  pos::test::TempProgramDir dir;
  // Closed shifts get ids 1 to 51 and the open one 52. The history leaves out the open row and,
  // holding 50, also the oldest closed one, so it runs from 51 down to 2. The start times are all
  // equal, so they cannot decide this order.
  for (int i = 0; i < 51; ++i) open_at("2024-01-01 08:00:00", 1.0, "closed");
  open_at("2024-01-02 08:00:00", 1.0);
  const auto rows = get_shift_history(connect_db);
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows.front().id, 51);
  EXPECT_EQ(rows.back().id, 2);
}

}  // namespace
}  // namespace pos::sales
