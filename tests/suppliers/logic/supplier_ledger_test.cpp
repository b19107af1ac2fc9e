// Reading the supplier ledger: order and purchase numbers of both views, the log's filter and
// pages, the cells of a row and the lines of a purchase bill.
#include "suppliers/logic/supplier_ledger.h"

#include <gtest/gtest.h>

#include "core/translator.h"
#include "inventory/logic/purchase_search.h"
#include "suppliers_fixture.h"
#include "support/language_guard.h"

namespace pos::suppliers {
namespace {

using test::LedgerSpec;

// Checks how ledger rows are read and how they are turned into what the screen shows. The database
// tests insert rows with add_ledger() and read them back through supplier_history,
// all_suppliers_log and fetch_ledger_page, comparing ids and purchase numbers through seen(). The
// formatting tests need no stored rows: display() and bill() build them in memory for
// ledger_cells, purchase_lines and bill_paid_amount. Most are tables of cases whose failure
// message names the input.
class SupplierLedgerTest : public test::SuppliersTest {};

// Reduces a row to what the order and numbering tests compare; number is empty for payments.
struct Seen {
  qint64 id;
  std::optional<qint64> number;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen(const std::vector<LedgerDisplayRow>& rows) {
  std::vector<Seen> out;
  for (const auto& r : rows) out.push_back({r.row.id, r.purchase_number});
  return out;
}

TEST_F(SupplierLedgerTest, HistoryIsNewestFirstWithShopWideNumbers) {
  // Six older purchases of other suppliers, so A's first purchase is the seventh.
  for (int i = 0; i < 6; ++i) {
    // Alternates the two stored spellings of a purchase, since both have to take a number.
    add_ledger({"B", i % 2 ? "purchase" : "شراء مشتريات", 10,
                QStringLiteral("2026-01-0%1 09:00:00").arg(i + 1)});
  }
  const qint64 first = add_ledger({"A", "purchase", 100, "2026-02-01 10:00:00"});
  const qint64 pay = add_ledger({"A", "سداد دين", 40, "2026-02-02 10:00:00"});
  const qint64 same_b = add_ledger({"A", "شراء مشتريات", 50, "2026-02-03 10:00:00"});
  // Inserted late but dated before everything else, so it must come last: order follows the date,
  // not the id.
  const qint64 old_pay = add_ledger({"A", "payment", 5, "2026-01-01 08:00:00"});
  // The same date as same_b: the higher id comes first and has the higher number.
  const qint64 same_a = add_ledger({"A", "purchase", 60, "2026-02-03 10:00:00"});
  // The trailing space makes it another supplier: absent from A's history, yet tenth in the
  // shop-wide count.
  add_ledger({"A ", "purchase", 1, "2026-03-01 10:00:00"});  // another name exactly

  auto c = connect_db();
  const auto rows = supplier_history(c, "A");
  // Numbers count purchases of all suppliers from the oldest: B takes 1 to 6, then first is 7,
  // same_b 8 and same_a 9. Payments take none, so pay leaves no gap.
  EXPECT_EQ(
      seen(rows),
      (std::vector<Seen>{
          {same_a, 9}, {same_b, 8}, {pay, std::nullopt}, {first, 7}, {old_pay, std::nullopt}}));
  EXPECT_EQ(rows.front().supplier_name, "A");
  EXPECT_TRUE(supplier_history(c, "a").empty());

  // The log numbers the same purchases alike, whatever the filter leaves out.
  const auto log = all_suppliers_log(c, QString());
  // Six rows of B, five of A and one of "A " make 12.
  ASSERT_EQ(log.size(), 12u);
  EXPECT_EQ(log.front().purchase_number, 10);
  for (const auto& r : log) {
    for (const auto& h : rows) {
      if (h.row.id == r.row.id) {
        EXPECT_EQ(h.purchase_number, r.purchase_number);
      }
    }
  }
}

TEST_F(SupplierLedgerTest, LogFiltersOnItemsJsonOnly) {
  const qint64 soda = add_ledger({"A", "purchase", 10, "2026-01-01 10:00:00", "0|0|10|Cola#1#10#10",
                                  R"([{"barcode": "611", "name": "Soda_1", "qty": 1}])"});
  // Soda stands only in the note here and in the payment below, and neither has items, so no
  // search may return them.
  add_ledger({"A", "purchase", 10, "2026-01-02 10:00:00", "0|0|10|Soda#1#10#10", QVariant()});
  add_ledger({"A", "سداد دين", 5, "2026-01-03 10:00:00", "Soda"});
  const qint64 tea = add_ledger(
      {"B", "purchase", 10, "2026-01-04 10:00:00", QString(), R"([{"name": "TEA", "qty": 2}])"});
  auto c = connect_db();
  struct Case {
    QString text;
    std::vector<qint64> ids;
  };
  // Expected ids are newest first, so "%" gives tea before soda; it matches any row that has
  // items. In "S_da" the underscore stands for the "o" of Soda_1.
  const std::vector<Case> cases = {
      {"soda", {soda}},                         // ASCII case ignored; the note is never searched
      {"  Soda ", {soda}},                      // blanks trimmed
      {"611", {soda}},                          // barcodes match too
      {"tea", {tea}},      {"%", {tea, soda}},  // wildcards act as typed
      {"Soda_", {soda}},   {"S_da", {soda}},   {"water", {}},
  };
  for (const auto& k : cases) {
    std::vector<qint64> ids;
    for (const auto& r : all_suppliers_log(c, k.text)) ids.push_back(r.row.id);
    EXPECT_EQ(ids, k.ids) << k.text.toStdString();
  }
  // The filtered purchase keeps its shop-wide number.
  EXPECT_EQ(all_suppliers_log(c, "tea").front().purchase_number, 3);
  EXPECT_EQ(all_suppliers_log(c, "soda").front().purchase_number, 1);
  // Blanks trim to an empty filter, which also lets through the two rows without items.
  EXPECT_EQ(all_suppliers_log(c, "   ").size(), 4u);
}

TEST_F(SupplierLedgerTest, PagesContinueWhereTheyStopped) {
  for (int i = 0; i < 7; ++i) {
    // Rows 0 and 1 share a date, as do 2 and 3, and 4 and 5. Pages of two over the whole log run
    // 6,5 then 4,3 then 2,1 then 0, so breaks fall between rows of equal date and the cursor must
    // tell them apart by more than the date.
    add_ledger({i % 3 ? "A" : "B", i % 2 ? "payment" : "purchase", 1.0 + i,
                QStringLiteral("2026-01-0%1 10:00:00").arg(i / 2 + 1)});
  }
  auto c = connect_db();
  const auto whole = all_suppliers_log(c, QString());
  for (const auto kind : {LedgerQuery::Kind::all_suppliers, LedgerQuery::Kind::one_supplier}) {
    const LedgerQuery q{kind, kind == LedgerQuery::Kind::one_supplier ? "A" : ""};
    // A limit of 0 reads everything in one page, which serves as the reference for the paged run.
    const auto expected = fetch_ledger_page(c, q, std::nullopt, 0).rows;
    std::vector<LedgerDisplayRow> paged;
    std::optional<LedgerCursor> at;
    int pages = 0;
    do {
      auto page = fetch_ledger_page(c, q, at, 2);
      for (auto& r : page.rows) paged.push_back(r);
      at = page.next;
      // Stops the loop if the cursor never runs out; seven rows in twos need four pages.
      ASSERT_LT(++pages, 10);
    } while (at);
    // Purchase numbers are compared too, so a page must number its rows from the whole ledger and
    // not from its own start.
    EXPECT_EQ(seen(paged), seen(expected));
  }
  EXPECT_EQ(whole.size(), 7u);
}

TEST_F(SupplierLedgerTest, EmptyLedgerGivesNoRows) {
  auto c = connect_db();
  EXPECT_TRUE(all_suppliers_log(c, QString()).empty());
  const auto page = fetch_ledger_page(c, {}, std::nullopt, 50);
  EXPECT_TRUE(page.rows.empty());
  EXPECT_FALSE(page.next);
}

// The balance is fixed at 3000, which is why every case expects the same remaining cell.
LedgerDisplayRow display(const QString& type, double amount, const QString& note,
                         const QString& device = {}, const QString& by = {}) {
  LedgerDisplayRow r;
  r.row.type = type;
  r.row.amount = amount;
  r.row.note = note;
  r.row.balance_after = 3000;
  r.device_type = device;
  r.created_by_name = by;
  return r;
}

TEST_F(SupplierLedgerTest, RowCells) {
  // Labels and the default account's name depend on the interface language, so it is set to
  // English for this test.
  test::LanguageGuard en("en");
  struct Case {
    LedgerDisplayRow row;
    QString purchase, payment, type, user;
  };
  // For a purchase, the payment cell comes from the second field of the note: "2000|500|3000"
  // gives 500.00, while zero, missing or non-numeric text gives "-". A payment shows its own
  // amount and ignores the note. The type match is case-sensitive: "Purchase" is treated like any
  // unknown type, shown as stored with both amounts "-". The user cell needs a known device; a
  // name alone gives "-".
  const std::vector<Case> cases = {
      {display("purchase", 1500, "2000|500|3000"), "1,500.00", "500.00", "Purchase", "-"},
      {display("شراء مشتريات", 1500, "2000|500|3000|X#1#1#1"), "1,500.00", "500.00", "Purchase",
       "-"},
      {display("purchase", 10, "2000|0|3000"), "10.00", "-", "Purchase", "-"},
      {display("purchase", 10, ""), "10.00", "-", "Purchase", "-"},
      {display("purchase", 10, "no fields"), "10.00", "-", "Purchase", "-"},
      {display("purchase", 10, "1|abc|2"), "10.00", "-", "Purchase", "-"},
      {display("سداد دين", 700, ""), "-", "700.00", "Debt Payment", "-"},
      {display("payment", 700, "3|4"), "-", "700.00", "Debt Payment", "-"},
      {display("Purchase", 9, "1|5"), "-", "-", "Purchase", "-"},
      {display("adjust", 9, ""), "-", "-", "adjust", "-"},
      {display("payment", 1, "", "computer", "Sara"), "-", "1.00", "Debt Payment",
       "Computer\n(Sara)"},
      {display("payment", 1, "", "phone", ""), "-", "1.00", "Debt Payment", "Phone"},
      {display("payment", 1, "", "", "Sara"), "-", "1.00", "Debt Payment", "-"},
      {display("payment", 1, "", "tablet", "Sara"), "-", "1.00", "Debt Payment", "-"},
      // A default account's stored Arabic name reads in the interface language.
      {display("payment", 1, "", "computer", QString::fromUtf8("المدير العام")), "-", "1.00",
       "Debt Payment", "Computer\n(General Manager)"},
  };
  for (const auto& k : cases) {
    const LedgerCells cells = ledger_cells(k.row);
    SCOPED_TRACE((k.row.row.type + " " + k.row.row.note).toStdString());
    EXPECT_EQ(cells.purchase_value, k.purchase);
    EXPECT_EQ(cells.payment, k.payment);
    EXPECT_EQ(cells.type_label, k.type);
    EXPECT_EQ(cells.user, k.user);
    EXPECT_EQ(cells.remaining, "3,000.00");
  }
}

TEST_F(SupplierLedgerTest, FontStepAndRowHeight) {
  struct Case {
    QString stored;
    int delta;
  };
  // Only whole numbers count, so "1.5" and "abc" fall back to 0. Surrounding blanks and
  // Arabic-Indic digits are accepted, and 10 is read unchanged although stepping stops at 6.
  for (const Case& k : std::vector<Case>{
           {"", 0}, {"2", 2}, {"-3", -3}, {"10", 10}, {"1.5", 0}, {"abc", 0}, {" ٣ ", 3}}) {
    EXPECT_EQ(parse_font_delta(k.stored), k.delta) << k.stored.toStdString();
  }
  // Both heights fit 50 + 3 × delta: 50 - 9 = 41 and 50 + 18 = 68.
  EXPECT_EQ(log_row_height(-3), 41);
  EXPECT_EQ(log_row_height(6), 68);
  EXPECT_EQ(step_font_delta(-3, -1), -3);
  EXPECT_EQ(step_font_delta(10, 1), 6);
  // Stepping down from a stored 10 gives 9, which is then limited to 6, so an oversized value
  // returns to the range on the first step.
  EXPECT_EQ(step_font_delta(10, -1), 6);
  EXPECT_EQ(step_font_delta(0, 1), 1);
}

// Amount 90 and balance 10 are fixed, so a result of 90 below can only have come from the amount.
LedgerRow bill(const QString& type, const QString& note, const QString& items) {
  return {1, "2026-01-01 10:00:00", type, 90, note, 10, items};
}

// Quantity is compared as text, because "2" and "2.0" are different results here.
struct LineSeen {
  QString name, qty;
  double cost, total;
  bool operator==(const LineSeen&) const = default;
};

std::vector<LineSeen> lines_of(const LedgerRow& row) {
  std::vector<LineSeen> out;
  for (const auto& l : purchase_lines(row)) out.push_back({l.name, l.qty, l.cost, l.total});
  return out;
}

TEST_F(SupplierLedgerTest, BillLines) {
  // Three leading fields, then one name#quantity#cost#total record per item.
  const QString note = "100|40|160|Soda#2#5#10|Tea#1.5#4#6";
  struct Case {
    const char* what;
    LedgerRow row;
    std::vector<LineSeen> lines;
  };
  // Items JSON wins when it yields lines; an empty array or broken JSON falls back to the note. A
  // JSON 3 stays "3", but note quantities are read as reals, so Soda's 2 becomes "2.0". The first
  // malformed note record ends the reading: in "A#1#2#2|B#x#2#2|C#1#1#1" A is kept and the valid C
  // is dropped too.
  const std::vector<Case> cases = {
      {"json first",
       bill("purchase", note, R"([{"name": "Milk", "qty": 3, "cost": 2.5, "total": 7.5}])"),
       {{"Milk", "3", 2.5, 7.5}}},
      {"json reals keep a point",
       bill("purchase", note, R"([{"name": "Milk", "qty": 2.0}, {"name": "Oil", "qty": "1 كغ"}])"),
       {{"Milk", "2.0", 0, 0}, {"Oil", "1 كغ", 0, 0}}},
      {"fallback keys",
       bill("purchase", "", R"([{"name": "Rice", "qty": 1, "price": 4, "line_total": 4}])"),
       {{"Rice", "1", 4, 4}}},
      {"no name or qty", bill("purchase", "", R"([{"cost": 1}])"), {{"-", "-", 1, 0}}},
      {"empty json: note",
       bill("purchase", note, "[]"),
       {{"Soda", "2.0", 5, 10}, {"Tea", "1.5", 4, 6}}},
      {"bad json: note",
       bill("شراء مشتريات", note, "{oops"),
       {{"Soda", "2.0", 5, 10}, {"Tea", "1.5", 4, 6}}},
      {"three fields give none", bill("purchase", "100|40|160", ""), {}},
      {"fields without #", bill("purchase", "1|2|3|plain|text", ""), {}},
      {"bad second record keeps the first",
       bill("purchase", "1|2|3|A#1#2#2|B#1#2", ""),
       {{"A", "1.0", 2, 2}}},
      {"not a number stops",
       bill("purchase", "1|2|3|A#1#2#2|B#x#2#2|C#1#1#1", ""),
       {{"A", "1.0", 2, 2}}},
      {"extra parts ignored", bill("purchase", "1|2|3|A#1#2#2#9#9", ""), {{"A", "1.0", 2, 2}}},
      {"payments have none", bill("payment", note, R"([{"name": "X", "qty": 1}])"), {}},
  };
  for (const auto& k : cases) EXPECT_EQ(lines_of(k.row), k.lines) << k.what;

  // A purchase takes the paid amount from the note's second field, 40 here, and 0 when that is
  // empty or absent. Other types count their whole amount as paid, whatever the note says.
  EXPECT_EQ(bill_paid_amount(bill("purchase", note, "")), 40);
  EXPECT_EQ(bill_paid_amount(bill("purchase", "1||3", "")), 0);
  EXPECT_EQ(bill_paid_amount(bill("purchase", "", "")), 0);
  EXPECT_EQ(bill_paid_amount(bill("سداد دين", "1|2", "")), 90);
  EXPECT_EQ(bill_paid_amount(bill("other", "", "")), 90);
}

// The search and the arrows are the purchase form's; these are the cases this screen relies on.
TEST_F(SupplierLedgerTest, SupplierSearchAndKeys) {
  for (int i = 0; i < 7; ++i)
    add_supplier(QStringLiteral("Omar %1").arg(i), i, "05550" + QString::number(i));
  add_supplier("Ali", 1, "0661");
  auto c = connect_db();
  struct Case {
    QString text;
    size_t count;
  };
  // Results stop at five: seven names match "Omar" and all eight suppliers match "%". Phone
  // numbers match anywhere, so "661" finds 0661.
  for (const Case& k : std::vector<Case>{
           {"Omar", 5}, {"%", 5}, {"Al_", 1}, {"_li", 1}, {"0555", 5}, {"661", 1}, {"zzz", 0}}) {
    EXPECT_EQ(inventory::search_suppliers(c, k.text).size(), k.count) << k.text.toStdString();
  }
  // With nothing highlighted (-1), a step counts from row 0: one direction reaches 1, the other
  // stays at 0.
  EXPECT_EQ(inventory::step_highlight(-1, 3, false), 1);
  EXPECT_EQ(inventory::step_highlight(-1, 3, true), 0);
  // With no highlight, a single match is chosen by itself; among three the choice stays open.
  EXPECT_EQ(inventory::return_choice(-1, 1), 0);
  EXPECT_EQ(inventory::return_choice(-1, 3), std::nullopt);
}

}  // namespace
}  // namespace pos::suppliers
