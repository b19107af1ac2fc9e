// What a pull makes of the answer's bytes: texts as an entry would take them, and no more
// memory than a few times the answer's size.
#include <gtest/gtest.h>

#include <QFile>

#include "cloud/pulls/pulls.h"
#include "core/qstring_printer.h"
#include "pulls_fixture.h"

namespace pos {
namespace {

using test::PullTest;

TEST_F(PullTest, PulledTextsLoseTheirControlCharacters) {
  answer("/products",
         R"([{"barcode": "61\u00003\u0007", "name": "Te\u0000a\u0085", "unit": "قطعة|1)"
         "\x01\x1f"
         R"(", "last_updated": "2026-01-01 10:00:00"}])");
  answer("/suppliers", R"({"suppliers": [{"name": "Ali\u001b[2J", "phone": "06\u007f61"}]})");
  cloud::pulls::run_all_pulls(ctx());
  EXPECT_EQ(connect_db().fetch_one("SELECT barcode, name, unit FROM products")->values(),
            (QVariantList{"613", "Tea", "قطعة|1"}));
  EXPECT_EQ(connect_db().fetch_one("SELECT name, phone FROM suppliers WHERE phone <> ''")->values(),
            (QVariantList{"Ali[2J", "0661"}));
}

// The resident memory the process reached at most since the last reset, and now, in bytes.
struct Resident {
  qint64 peak = 0;
  qint64 now = 0;
};
std::optional<Resident> resident() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
  Resident r;
  for (const QByteArray& line : status.readAll().split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() < 2) continue;
    if (parts[0] == "VmHWM:") r.peak = parts[1].toLongLong() * 1024;
    if (parts[0] == "VmRSS:") r.now = parts[1].toLongLong() * 1024;
  }
  return r;
}
bool reset_peak() {
  QFile refs("/proc/self/clear_refs");
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// A long sales history as the service sends it: each sale with its own id and two lines.
QByteArray sales_history(int sales) {
  QByteArray out = R"({"success": true, "sales": [)";
  for (int i = 0; i < sales; ++i) {
    if (i) out += ", ";
    out += R"({"id": "s)" + QByteArray::number(i) + R"(", "customer_name": "Customer )" +
           QByteArray::number(i % 300) +
           R"(", "total_amount": 150.5, "paid_amount": 100, "remaining_debt": 50.5, )"
           R"("payment_method": "نقدي", "date": "2026-01-)" +
           QByteArray::number(10 + i % 20) + " 10:" + QByteArray::number(10 + i % 50) +
           R"(:00", "due_date": null, "items_detail": [{"name": "Tea", "quantity": 2, )"
           R"("price": 75, "total": 150, "barcode": "6130000000001"}, {"name": "Milk", )"
           R"("quantity": 1, "price": 0.5, "total": 0.5, "barcode": "6130000000002"}]})";
  }
  return out + R"(], "payments": []})";
}

TEST_F(PullTest, APullHoldsAFewTimesItsAnswerAtMost) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow and red zones are not the pull's";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer's shadow and red zones are not the pull's";
#endif
#endif
  constexpr int kSales = 30000;
  QByteArray body = sales_history(kSales);
  const qint64 size = body.size();
  ASSERT_GT(size, 10'000'000);
  {
    // The shop holds the history already, as after its first pull: each record is found by id.
    auto conn = connect_db();
    for (int i = 0; i < kSales; ++i)
      conn.execute(
          "INSERT INTO sales_transactions (customer_name, total_amount, remote_id) "
          "VALUES ('c', 1, ?)",
          {QString("s%1").arg(i)});
    conn.commit();
  }
  if (!reset_peak()) GTEST_SKIP() << "the peak resident memory cannot be reset here";
  const std::optional<Resident> before = resident();
  ASSERT_TRUE(before);
  {
    // The body's bytes are counted in `before`; they go once the records stand.
    const std::optional<json::Value> records = cloud::pulls::read_answer(std::move(body));
    ASSERT_TRUE(records);
    auto conn = connect_db();
    cloud::pulls::PullWriter writer(conn);
    cloud::pulls::apply_sales_and_payments(writer, *records);
    writer.commit();
  }
  const std::optional<Resident> after = resident();
  ASSERT_TRUE(after);
  EXPECT_EQ(value("SELECT COUNT(*) FROM sales_transactions").toInt(), kSales);
  const double peak_of_answer = double(after->peak - before->now + size) / double(size);
  // About 5 with the answer's own bytes; 17 when the records were built from a decoded copy.
  EXPECT_LT(peak_of_answer, 6.0) << "peak " << after->peak << " before " << before->now
                                 << " answer " << size;
}

}  // namespace
}  // namespace pos
