// The grouped reports read from a real database: labels of customers, payment methods,
// suppliers and categories, the sale-line and purchase-line rules, merging, order and periods.
#include "reports/logic/grouped_reports.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/db.h"
#include "core/text.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"

namespace pos::reports {
// Runs the grouped sale and purchase reports against a database that starts empty for each test. A
// test stores rows with plain SQL through the fixture's helpers, passes a report function to
// sales() or purchases(), and compares the full list of labels and amounts, so a wrong order fails
// as well as a wrong sum. Labels are expected in English unless a test puts a second language
// guard over the fixture's own. Two tests skip the report queries and call the payment-label and
// purchase-line functions directly. The printer here makes a failed comparison readable;
// GoogleTest finds it by argument-dependent lookup, so it must stay in the namespace of
// GroupedRow.
void PrintTo(const GroupedRow& r, std::ostream* os) {
  *os << "{" << r.label.toStdString() << ", " << r.amount << "}";
}
}  // namespace pos::reports

namespace pos::test {
namespace {

using reports::GroupedRow;
using reports::GroupedRows;
using reports::PeriodForm;

// A fixed clock keeps the period filters independent of the day the tests run. "Today" is 10 March
// 2024, so the month filter takes in the helpers' default date and leaves out 28 February.
const QDateTime kNow(QDate(2024, 3, 10), QTime(15, 0));

class GroupedReportsTest : public ::testing::Test {
 protected:
  // The QVariant parameters let a test store NULL, written {}, apart from an empty string.
  // Customer and payment reports add up the total, product and category reports the lines in
  // items; the two need not agree, and the line tests simply pass 1 as total.
  void sale(const QVariant& customer, const QVariant& method, const QVariant& total,
            const QVariant& items = {}, const QString& date = "2024-03-10 09:00:00") {
    run("INSERT INTO sales_transactions (customer_name, payment_method, total_amount, "
        "items_detail, date) VALUES (?, ?, ?, ?, ?)",
        {customer, method, total, items, date});
  }
  // The items come before paid and owed here but after them in the SQL, so the parameter list
  // below reorders them. Paid and owed default to 0, which leaves the payment status rows
  // untouched unless a test sets them.
  void purchase(const QVariant& supplier, const QVariant& total, const QVariant& items = {},
                const QVariant& paid = 0, const QVariant& owed = 0,
                const QString& date = "2024-03-10 09:00:00") {
    run("INSERT INTO purchase_receipts (supplier_name, total_amount, paid_amount, "
        "remaining_debt, items_json, date) VALUES (?, ?, ?, ?, ?, ?)",
        {supplier, total, paid, owed, items, date});
  }
  // The category is written as given: {} stores NULL, and an id without a categories row is
  // accepted, which the category test relies on.
  void product(const QString& barcode, const QString& name, const QVariant& category,
               const QVariant& name_en = {}) {
    run("INSERT INTO products (barcode, name, category_id, name_en) VALUES (?, ?, ?, ?)",
        {barcode, name, category, name_en});
  }
  void category(int id, const QString& name) {
    run("INSERT INTO categories (id, name) VALUES (?, ?)", {id, name});
  }
  // Commits before returning, because a report reads through a connection from a later
  // connect_db() call and would not see uncommitted rows.
  static void run(const QString& sql, const db::Params& params = {}) {
    auto conn = connect_db();
    conn.execute(sql, params);
    conn.commit();
  }
  // Takes the report function itself, so one helper serves all sale reports. It builds the period
  // in the sale_date form while purchases() uses receipt_date, so a report must go through the
  // helper for its own table.
  template <class Report>
  static GroupedRows sales(Report report, const QString& filter = "crm_filter_all") {
    auto conn = connect_db();
    return report(conn, reports::report_period(filter, "", "", kNow, PeriodForm::sale_date));
  }
  template <class Report>
  static GroupedRows purchases(Report report, const QString& filter = "crm_filter_all") {
    auto conn = connect_db();
    return report(conn, reports::report_period(filter, "", "", kNow, PeriodForm::receipt_date));
  }

  TempProgramDir dir_;
  // Declared after dir_, so it is built second and destroyed first. A guard made inside a test
  // body ends before this one does.
  LanguageGuard lang_{QStringLiteral("en")};
};

// Payment status is not a list of groups found in the data: its two rows stand even without
// receipts, and their sums must then read 0.
TEST_F(GroupedReportsTest, EmptyDatabaseGivesNoRowsButPaymentStatusGivesTwoZeros) {
  EXPECT_TRUE(sales(reports::sales_by_customer).empty());
  EXPECT_TRUE(sales(reports::sales_by_payment_method).empty());
  EXPECT_TRUE(sales(reports::sales_by_product).empty());
  EXPECT_TRUE(sales(reports::sales_by_category).empty());
  EXPECT_TRUE(purchases(reports::purchases_by_supplier).empty());
  EXPECT_TRUE(purchases(reports::purchases_by_product).empty());
  EXPECT_TRUE(purchases(reports::purchases_by_category).empty());
  EXPECT_EQ(purchases(reports::purchases_by_payment_status),
            (GroupedRows{{"Paid", 0.0}, {"Deferred (Debt)", 0.0}}));
}

// Equal amounts are ordered by name, so Yan precedes Zoe although stored later. Sorting comes
// before merging: the merged row holds 20 + 10 + 5 = 35 yet stays below the 30s, where its 20
// stood. A NULL total counts as 0.
TEST_F(GroupedReportsTest, CustomerLabelsMergeWhatReadsTheSame) {
  sale({}, "Cash", 10);
  sale("", "Cash", 20);
  sale("العميل النقدي", "Cash", 5);
  sale("Ali", "Cash", 100);
  sale("Zoe", "Cash", 30);
  sale("Yan", "Cash", 30);
  sale("Nul", "Cash", {});
  // NULL, empty and the Arabic cash-customer name all read "Cash Customer": one row at the
  // place of the first (the 20 of the empty name comes before the 10 of NULL).
  EXPECT_EQ(
      sales(reports::sales_by_customer),
      (GroupedRows{{"Ali", 100}, {"Yan", 30}, {"Zoe", 30}, {"Cash Customer", 35}, {"Nul", 0}}));
}

TEST_F(GroupedReportsTest, PaymentLabelsOfEveryLanguageReadInTheCurrentOne) {
  struct Case {
    QVariant stored;
    QString label;
  };
  // Each known method is recognised in Arabic, French, English and lower case. A text outside the
  // known ones, such as the bare "دين", is shown as stored. A null QVariant turns into an empty
  // string, so the first two cases reach the function alike.
  const Case cases[] = {
      {{}, "Unspecified"}, {"", "Unspecified"},     {"نقد", "Cash"},      {"Cash", "Cash"},
      {"Espèces", "Cash"}, {"cash", "Cash"},        {"بطاقة", "Card"},    {"Carte", "Card"},
      {"card", "Card"},    {"(دين) أجل", "Credit"}, {"Crédit", "Credit"}, {"credit", "Credit"},
      {"دين", "دين"},      {"Chèque", "Chèque"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reports::payment_method_label(c.stored.toString()), c.label)
        << c.stored.toString().toStdString();
  }
  // From here to the end of the test the labels are Arabic, so the stored English "Card" must be
  // translated the other way.
  LanguageGuard ar(QStringLiteral("ar"));
  EXPECT_EQ(reports::payment_method_label("Card"), "بطاقة");
  EXPECT_EQ(reports::payment_method_label(""), "غير محدد");
}

TEST_F(GroupedReportsTest, PaymentMethodRowsSumEachLabelOnce) {
  // Three spellings of cash add up to 10 + 15 + 1 = 26, and NULL and empty to 2 + 3 = 5.
  sale("A", "نقد", 10);
  sale("A", "Cash", 15);
  sale("A", "Espèces", 1);
  sale("A", "بطاقة", 40);
  sale("A", {}, 2);
  sale("A", "", 3);
  EXPECT_EQ(sales(reports::sales_by_payment_method),
            (GroupedRows{{"Card", 40}, {"Cash", 26}, {"Unspecified", 5}}));
}

TEST_F(GroupedReportsTest, SaleLinesAreCutAndReadByTheirOwnRules) {
  struct Case {
    const char* items;
    GroupedRows rows;
  };
  // Records are cut at " | " when the text contains it, and at a bare "|" only otherwise; that is
  // why "Cola|x" stays one name beside a spaced separator. In "2 | | Tea" the first cut uses up
  // the space, leaving "| Tea" as the name. Names keep their outer spaces, while totals are
  // trimmed. A line needs four fields and a readable fourth one; a bad line is dropped alone, so
  // Tea survives the "abc" of Cola. Quantity and price do not affect the amount.
  const Case cases[] = {
      {"Cola#2#50#100#613", {{"Cola", 100}}},
      {"Cola#2#50#100", {{"Cola", 100}}},
      {"Cola#2#50", {}},
      {"no fields", {}},
      {"Cola#2#50#abc#613 | Tea#1#5#5", {{"Tea", 5}}},
      {"Cola#2#50#100|Tea#1#5#5", {{"Cola", 100}, {"Tea", 5}}},
      {"Cola#2#50#100 | Cola (Carton)#1#600#600", {{"Cola (Carton)", 600}, {"Cola", 100}}},
      {"Cola#2#50# 100.5 ", {{"Cola", 100.5}}},
      {"Cola#1#1#-3", {{"Cola", -3}}},
      {"Cola#1#1#2 | ", {{"Cola", 2}}},
      {"Cola|x#1#1#2 | Tea#1#1#3", {{"Tea", 3}, {"Cola|x", 2}}},
      {"حليب#١#٢#٣٫٥", {}},
      {"حليب#1#2#٣", {{"حليب", 3}}},
      {"", {}},
      // Separators at the ends and side by side.
      {" | Cola#1#1#2", {{"Cola", 2}}},
      {"Cola#1#1#2|", {{"Cola", 2}}},
      {"Cola#1#1#2 | | Tea#1#1#3", {{"| Tea", 3}, {"Cola", 2}}},
      {"Cola#1#1#2  |  Tea#1#1#3", {{" Tea", 3}, {"Cola", 2}}},
      // Fields past the barcode, an empty name, a total in exponent form.
      {"Cola#1#1#2#613#x#y", {{"Cola", 2}}},
      {"#1#1#2", {{"", 2}}},
      {"Cola#1#1#1e2", {{"Cola", 100}}},
      // Totals add up as doubles, in the stored order.
      {"Cola#1#1#0.1 | Cola#1#1#0.2 | Tea#1#1#0.3", {{"Cola", 0.1 + 0.2}, {"Tea", 0.3}}},
  };
  for (const Case& c : cases) {
    // All cases share one database, so the sale of the case before must go or its lines would be
    // added to this one.
    run("DELETE FROM sales_transactions");
    sale("A", "Cash", 1, QString::fromUtf8(c.items));
    EXPECT_EQ(sales(reports::sales_by_product), c.rows) << c.items;
  }
}

// Names holding "#", "|" or "\\" are stored escaped; each reads back whole, in a single record
// too, where a bare "|" would otherwise cut records.
TEST_F(GroupedReportsTest, EscapedNamesAreSummedUnderTheirWholeName) {
  category(1, "Drinks");
  product("1", "Cola #1", 1);
  product("9#9", "A|B", 1);
  // The last line carries a barcode that itself contains "#". It must be unescaped before the
  // lookup, or "Renamed" would not find the product "A|B" and its category.
  const QList<QStringList> lines = {{"Cola #1", "1", "1", "10"},
                                    {"A|B", "1", "1", "4"},
                                    {"Cola #1", "2", "1", "5"},
                                    {"C:\\x | y", "1", "1", "1"},
                                    {"Renamed", "1", "1", "3", "9#9"}};
  sale("A", "Cash", 1, join_line_records(lines));
  sale("A", "Cash", 1, join_line_records({{"A|B", "1", "1", "2"}}));
  EXPECT_EQ(sales(reports::sales_by_product),
            (GroupedRows{{"Cola #1", 15}, {"A|B", 6}, {"Renamed", 3}, {"C:\\x | y", 1}}));
  // Drinks is 15 + 6 + 3 = 24: two products by name and "Renamed" by its barcode. "C:\\x | y"
  // matches no product, so its 1 has no category.
  EXPECT_EQ(sales(reports::sales_by_category), (GroupedRows{{"Drinks", 24}, {"No Category", 1}}));
}

TEST_F(GroupedReportsTest, ManyProductsEachKeepTheirOwnSum) {
  // Thousands of names, met again in later sales: none is lost or merged with another.
  constexpr int kNames = 3000;
  QStringList lines;
  // Line i is worth i + 1, so every sum is different and the expected order is exactly the reverse
  // of the stored one.
  for (int i = 0; i < kNames; ++i) lines << QStringLiteral("منتج %1#1#1#%2").arg(i).arg(i + 1);
  const QString items = lines.join(" | ");
  sale("A", "Cash", 1, items);
  sale("A", "Cash", 1, items);
  const GroupedRows rows = sales(reports::sales_by_product);
  // Stops the test on a wrong count, since the loop below indexes rows up to kNames. Row 0 is then
  // product 2999 with 2 x 3000 = 6000.
  ASSERT_EQ(rows.size(), static_cast<size_t>(kNames));
  for (int i = 0; i < kNames; ++i) {
    EXPECT_EQ(rows[i],
              (GroupedRow{QStringLiteral("منتج %1").arg(kNames - 1 - i), 2.0 * (kNames - i)}))
        << i;
  }
}

// Names are told apart by every byte and by their length, short or long: a name that repeats
// a shorter one, and long names that differ in one byte, each keep their own row.
TEST_F(GroupedReportsTest, NamesDifferingInOneByteOrInLengthKeepTheirOwnRows) {
  const QStringList names = {"abcdefgh",
                             "abcdefghabcdefgh",
                             "abcd",
                             "abcdabcd",
                             "ab",
                             "aab",
                             "Long product name A",
                             "Long product name B",
                             "Long product nameA",
                             "",
                             "قهوة عربية محمصة",
                             "قهوة عربية محمصه"};
  QStringList lines;
  for (int i = 0; i < names.size(); ++i)
    lines << QStringLiteral("%1#1#1#%2").arg(names[i]).arg(i + 1);
  // The whole list stands twice in one sale, so each name is met again after all the others. The
  // total of name i doubles to 2 x (i + 1), from 24 for the last down to 2 for the first.
  sale("A", "Cash", 1, lines.join(" | ") + " | " + lines.join(" | "));
  GroupedRows expected;
  for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i)
    expected.push_back({names[i], 2.0 * (i + 1)});
  EXPECT_EQ(sales(reports::sales_by_product), expected);
}

// Here merging comes before sorting, unlike the customer rows: the two "Milk" lines make 5 + 2 = 7
// first, then tie with Bread and Eggs and lead them as the first seen. In Arabic the names differ,
// so they stay apart as 5 and 2.
TEST_F(GroupedReportsTest, ProductRowsShowTheInterfaceLanguageAndKeepFirstSeenOrderOnTies) {
  product("1", "حليب", {}, "Milk");
  product("2", "حليب كامل", {}, "Milk");
  sale("A", "Cash", 1, "حليب#1#5#5 | Bread#1#7#7 | حليب كامل#1#2#2 | Eggs#1#7#7");
  EXPECT_EQ(sales(reports::sales_by_product),
            (GroupedRows{{"Milk", 7}, {"Bread", 7}, {"Eggs", 7}}));
  LanguageGuard ar(QStringLiteral("ar"));
  EXPECT_EQ(sales(reports::sales_by_product),
            (GroupedRows{{"Bread", 7}, {"Eggs", 7}, {"حليب", 5}, {"حليب كامل", 2}}));
}

// Each stored name shows the translation of the first product of that name; names without a
// product, and names that differ by a byte, stay as stored; labels that read alike are one row.
TEST_F(GroupedReportsTest, ProductNamesShowTheTranslationOfTheFirstProductOfTheName) {
  // The first "حليب" has no translation, and the "Milk" of the second must not stand in for it.
  // The cheese is never sold, so it gives no row.
  run("INSERT INTO products (barcode, name, name_en, name_fr) VALUES "
      "('1', 'حليب', '', NULL), ('2', 'حليب', 'Milk', 'Lait'), ('3', 'خبز', 'Bread', 'Pain'), "
      "('4', 'Bread', NULL, NULL), ('5', 'جبن', 'Cheese', 'Fromage')");
  sale("A", "Cash", 1,
       "حليب#1#1#5 | Bread#1#1#2 | خبز#1#1#3 | Cola#1#1#1 | Cola #1#1#4 | حليب#1#1#1");
  struct Case {
    const char* language;
    GroupedRows rows;
  };
  // In English "خبز" reads "Bread" and joins the stored "Bread": 3 + 2 = 5. In French it reads
  // "Pain", so the two stay apart as 3 and 2. "Cola " with its trailing space is a name of its
  // own.
  const Case cases[] = {
      {"en", {{"حليب", 6}, {"Bread", 5}, {"Cola ", 4}, {"Cola", 1}}},
      {"fr", {{"حليب", 6}, {"Cola ", 4}, {"Pain", 3}, {"Bread", 2}, {"Cola", 1}}},
      {"ar", {{"حليب", 6}, {"Cola ", 4}, {"خبز", 3}, {"Bread", 2}, {"Cola", 1}}},
  };
  for (const Case& c : cases) {
    LanguageGuard lang(QString::fromLatin1(c.language));
    EXPECT_EQ(sales(reports::sales_by_product), c.rows) << c.language;
  }
}

// Bytes that are not UTF-8 each read as U+FFFD, so two such names are one row in any language.
// A carton line is no product's name: its row shows its unit in the interface language, as the
// receipt printed it ("Water (Carton)"), with the product's own translation of its unit.
TEST_F(GroupedReportsTest, CartonLinesShowTheNameTheReceiptPrinted) {
  // The part of unit before "|" is what stands in brackets in the sold name. Water has empty unit
  // translations, so its unit falls back to the built-in word "Carton"; Juice shows its own "Box"
  // and "Boîte".
  run("INSERT INTO products (barcode, name, unit, unit_en, unit_fr) VALUES "
      "('1', 'Water', 'كرتون|12', '', ''), ('2', 'Juice', 'علبة|6', 'Box', 'Boîte')");
  sale("A", "Cash", 1, "Water (كرتون)#1#1#100 | Juice (علبة)#2#1#60 | Water#1#1#10");
  struct Case {
    const char* language;
    GroupedRows rows;
  };
  const Case cases[] = {
      {"en", {{"Water (Carton)", 100}, {"Juice (Box)", 60}, {"Water", 10}}},
      {"fr", {{"Water (Carton)", 100}, {"Juice (Boîte)", 60}, {"Water", 10}}},
      {"ar", {{"Water (كرتون)", 100}, {"Juice (علبة)", 60}, {"Water", 10}}},
  };
  for (const Case& c : cases) {
    LanguageGuard lang(QString::fromLatin1(c.language));
    EXPECT_EQ(sales(reports::sales_by_product), c.rows) << c.language;
  }
}

TEST_F(GroupedReportsTest, NamesThatAreNotUtf8AndReadAlikeAreOneRow) {
  // The bytes go in as a QByteArray and are cast to TEXT in SQL, because a QString parameter could
  // not carry invalid UTF-8 to the table. The bytes FF and FE never occur in valid UTF-8.
  run("INSERT INTO sales_transactions (customer_name, payment_method, total_amount, "
      "items_detail, date) VALUES ('A', 'Cash', 1, CAST(? AS TEXT), '2024-03-10 09:00:00')",
      {QByteArray("\xFF#1#1#2 | ok#1#1#1 | \xFE#1#1#3")});
  const GroupedRows rows{{QString(QChar(QChar::ReplacementCharacter)), 5}, {"ok", 1}};
  EXPECT_EQ(sales(reports::sales_by_product), rows);
  LanguageGuard ar(QStringLiteral("ar"));
  EXPECT_EQ(sales(reports::sales_by_product), rows);
}

TEST_F(GroupedReportsTest, CategoryFollowsBarcodeThenNameThenNameWithoutSuffix) {
  category(1, "Drinks");
  category(2, "Dairy");
  product("613", "Cola", 1);
  product("700", "Milk", 2);
  product("800", "Loose", {});  // no category
  product("801", "Ghost", 99);  // a category that does not exist
  product("802", "Zero", 0);
  // Dairy is 20 + 30 = 50 and Drinks 10 + 7 = 17. "No Category" gathers 1 + 4 + 5 + 6 = 16: a
  // product without a category, two whose category id has no row, and a name without a product.
  const char* items =
      "Renamed#1#1#10#613"       // barcode wins over the name
      " | Milk#1#1#20"           // by name
      " | Milk (carton)#1#1#30"  // by the name without its suffix
      " | Cola#1#1#1#800"        // the barcode's product decides, category or none
      " | Other#1#1#7#613#x"     // the barcode is field 5 alone
      " | Ghost#1#1#4 | Zero#1#1#5 | Nothing#1#1#6";
  sale("A", "Cash", 1, QString::fromUtf8(items));
  EXPECT_EQ(sales(reports::sales_by_category),
            (GroupedRows{{"Dairy", 50}, {"Drinks", 17}, {"No Category", 16}}));
}

TEST_F(GroupedReportsTest, PeriodSelectsTheDaysOfTheFilter) {
  sale("Old", "Cash", 1, "X#1#1#1", "2024-02-28 10:00:00");
  sale("Now", "Cash", 2, "Y#1#1#2", "2024-03-10 10:00:00");
  purchase("OldS", 1, {}, 1, 0, "2024-02-28 10:00:00");
  purchase("NowS", 2, {}, 1, 1, "2024-03-10 10:00:00");
  EXPECT_EQ(sales(reports::sales_by_customer, "crm_filter_month"), (GroupedRows{{"Now", 2}}));
  EXPECT_EQ(sales(reports::sales_by_product, "crm_filter_today"), (GroupedRows{{"Y", 2}}));
  EXPECT_EQ(sales(reports::sales_by_customer).size(), 2u);
  EXPECT_EQ(purchases(reports::purchases_by_supplier, "crm_filter_month"),
            (GroupedRows{{"NowS", 2}}));
  EXPECT_EQ(purchases(reports::purchases_by_payment_status),
            (GroupedRows{{"Paid", 2}, {"Deferred (Debt)", 1}}));
  // Nothing is dated 9 March, yet both status rows remain, at 0.
  EXPECT_EQ(purchases(reports::purchases_by_payment_status, "crm_filter_yesterday"),
            (GroupedRows{{"Paid", 0}, {"Deferred (Debt)", 0}}));
}

// NULL and empty merge to 5 + 7 = 12 but stay last, at the place the 7 had below the two 9s. The
// tie of the 9s goes by name, not by order of storing.
TEST_F(GroupedReportsTest, SupplierNamesAreShownAsStored) {
  purchase({}, 5);
  purchase("", 7);
  purchase("مورد", 9);
  purchase("Acme", 9);
  EXPECT_EQ(purchases(reports::purchases_by_supplier),
            (GroupedRows{{"Acme", 9}, {"مورد", 9}, {"Unspecified", 12}}));
}

TEST_F(GroupedReportsTest, PurchaseLineValue) {
  struct Case {
    const char* json;
    // No value means the line cannot be read and must be skipped, which differs from a line worth
    // 0.
    std::optional<double> value;
  };
  // A total that is present and not null wins, then line_total, then quantity times cost. Presence
  // of the key decides the fallback: a null total leads to 2 x 3 = 6 and not to line_total, and a
  // null qty counts as 0 without a look at quantity. An unreadable qty spoils the line even when a
  // total is given. Empty text and false count as 0.
  const Case cases[] = {
      {R"({"qty": 2, "cost": 3})", 6.0},
      {R"({"qty": 2, "cost": 3, "total": 0})", 0.0},
      {R"({"line_total": "12.5"})", 12.5},
      {R"({"total": 5, "line_total": 9})", 5.0},
      {R"({"total": null, "line_total": 9, "qty": 2, "cost": 3})", 6.0},
      {R"({"quantity": 4, "cost": 2.5})", 10.0},
      {R"({"qty": null, "quantity": 4, "cost": 2.5})", 0.0},
      {R"({"qty": " 3 ", "cost": "2"})", 6.0},
      {R"({"qty": "", "cost": false})", 0.0},
      {R"({"qty": "abc", "total": 5})", std::nullopt},
      {R"({"qty": 1, "cost": "x"})", std::nullopt},
      {R"({"total": "x"})", std::nullopt},
      {R"({"total": [1]})", std::nullopt},
      {R"({})", 0.0},
  };
  for (const Case& c : cases) {
    const QJsonObject line = QJsonDocument::fromJson(c.json).object();
    EXPECT_EQ(reports::_parse_purchase_item_total(line), c.value) << c.json;
  }
}

TEST_F(GroupedReportsTest, PurchaseInvoicesThatCannotBeReadAddNothing) {
  purchase("S", 1, {});
  purchase("S", 1, "");
  purchase("S", 1, "[]");
  purchase("S", 1, "not json");
  purchase("S", 1, "42");
  purchase("S", 1, "{\"name\": \"Solo\"}");
  purchase("S", 1, R"([7, {"name": "Tea", "qty": 1, "cost": 4}])");
  // Unreadable lines drop out one by one and the rest of the invoice still counts: Tea gets 6 here
  // and 4 from the invoice before, where the stray 7 is passed over. Tea and Sugar tie at 10 and
  // keep first-seen order.
  purchase("S", 1,
           R"([{"name": "", "qty": "bad"}, {"qty": "bad"}, {"name": "Bad", "qty": "x", "total": 3},
               {"name": "Tea", "total": 6}, {"name": "Tea ", "total": 1},
               {"name": "Sugar", "qty": 2, "cost": 5}])");
  EXPECT_EQ(purchases(reports::purchases_by_product),
            (GroupedRows{{"Tea", 10}, {"Sugar", 10}, {"Tea ", 1}}));
}

TEST_F(GroupedReportsTest, PurchaseCategoriesMatchLikeSaleCategories) {
  category(1, "Drinks");
  product("613", "Cola", 1);
  product("800", "Loose", {});
  // The raw string needs its J delimiter, because the JSON contains )" after "carton", which would
  // end a plain one. By category, 8 + 2 = 10 go to Drinks; barcode 800 overrides the name "Cola",
  // so 1 + 20 = 21 have none.
  purchase(
      "S", 1,
      R"J([{"name": "Cola (carton)", "total": 8}, {"name": "Other", "barcode": "613", "total": 2},
               {"name": "Cola", "barcode": "800", "total": 1}, {"name": "Nothing", "total": 20}])J");
  EXPECT_EQ(purchases(reports::purchases_by_category),
            (GroupedRows{{"No Category", 21}, {"Drinks", 10}}));
  LanguageGuard fr(QStringLiteral("fr"));
  EXPECT_EQ(purchases(reports::purchases_by_category).front().label, "Sans catégorie");
}

TEST_F(GroupedReportsTest, AFailingStatementReachesTheCaller) {
  // A missing table must surface as DbError; an empty list would look like a shop without sales.
  run("DROP TABLE sales_transactions");
  EXPECT_THROW(sales(reports::sales_by_customer), db::DbError);
  EXPECT_THROW(sales(reports::sales_by_product), db::DbError);
}

}  // namespace
}  // namespace pos::test
