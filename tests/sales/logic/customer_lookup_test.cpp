// Customer suggestions, the account behind the debt rows and the debt a sale leaves.
#include "sales/logic/customer_lookup.h"

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "sales_fixture.h"

namespace pos::test {
namespace {

class CustomerLookupTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    add_customer("Ahmed Ali", "0555123456", 200, QString::fromUtf8(catalog::kWholesale));
    add_customer("Ahmad Omar", "0661000000", 0, QString::fromUtf8(catalog::kRetail));
    add_customer("Karim", "0777888999", 50.5, QString::fromUtf8(catalog::kSpecial), false, 0);
  }
  QStringList names(const QString& text) {
    auto conn = connect_db();
    QStringList out;
    for (const auto& s : sales::search_customers(conn, text)) out << s.name;
    return out;
  }
};

TEST_F(CustomerLookupTest, SuggestionsMatchNameOrPhone) {
  struct Case {
    QString text;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"Ahm", {"Ahmed Ali", "Ahmad Omar"}},
      {"ahm", {"Ahmed Ali", "Ahmad Omar"}},  // ASCII letters ignore case
      {"Omar", {"Ahmad Omar"}},
      {"0777", {"Karim"}},
      {"123", {"Ahmed Ali"}},
      {"  Karim  ", {"Karim"}},
      {"nobody", {}},
      {"   ", {}},
      // The cash customer is stored in Arabic: its English display name finds nothing.
      {"Cash Customer", {}},
      {"العميل", {QString::fromUtf8(sales::kCashCustomer)}},
  };
  for (const auto& c : cases) EXPECT_EQ(names(c.text), c.expected) << c.text.toStdString();
}

TEST_F(CustomerLookupTest, AtMostFiveSuggestionsAndWildcardsAsTyped) {
  for (int i = 0; i < 7; ++i) add_customer(QStringLiteral("Sami %1").arg(i), "", 0, "");
  EXPECT_EQ(names("Sami").size(), 5);
  EXPECT_EQ(names("%").size(), 5);
  EXPECT_EQ(names("S_mi").size(), 5);
}

TEST_F(CustomerLookupTest, SuggestionRowsCarryDebtAndPriceType) {
  auto conn = connect_db();
  const auto rows = sales::search_customers(conn, "Ahmed");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].debt, 200.0);
  EXPECT_EQ(rows[0].price_type, QString::fromUtf8(catalog::kWholesale));
}

TEST_F(CustomerLookupTest, AccountOfStoredNameOrNone) {
  auto conn = connect_db();
  const auto ahmed = sales::read_customer_account(conn, "Ahmed Ali");
  EXPECT_EQ(ahmed.debt, 200.0);
  EXPECT_TRUE(ahmed.allow_credit);
  EXPECT_EQ(ahmed.credit_limit, 1000.0);
  const auto karim = sales::read_customer_account(conn, "Karim");
  EXPECT_FALSE(karim.allow_credit);
  EXPECT_EQ(karim.debt, 50.5);
  // The seeded cash customer buys on the spot only.
  EXPECT_FALSE(
      sales::read_customer_account(conn, QString::fromUtf8(sales::kCashCustomer)).allow_credit);
  const auto nobody = sales::read_customer_account(conn, "Nobody");
  EXPECT_EQ(nobody.debt, 0.0);
  EXPECT_FALSE(nobody.allow_credit);
  EXPECT_EQ(nobody.credit_limit, 0.0);
}

// What a sale on credit leaves: the shop keeps at most the total and the earlier debt, so paying
// beyond them is change and the debt goes no lower than 0 (a credit balance stays as it was).
TEST(SaleDebt, UnpaidAndOverpaidParts) {
  struct Case {
    double prev, total, paid;
    double kept, unpaid, overpaid, after;
  };
  const std::vector<Case> cases = {
      {200, 100, 30, 30, 70, 0, 270},  {200, 100, 150, 150, 0, 50, 150},
      {200, 100, 350, 300, 0, 200, 0}, {0, 100, 100, 100, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0},           {0, 300, 300100, 300, 0, 0, 0},
      {-20, 100, 150, 100, 0, 0, -20}, {-20, 100, 40, 40, 60, 0, 40},
  };
  for (const auto& c : cases) {
    const auto d = sales::sale_debt(c.prev, c.total, c.paid);
    EXPECT_DOUBLE_EQ(d.paid, c.kept) << c.prev << " " << c.total << " " << c.paid;
    EXPECT_DOUBLE_EQ(d.unpaid, c.unpaid) << c.prev << " " << c.total << " " << c.paid;
    EXPECT_DOUBLE_EQ(d.overpaid, c.overpaid) << c.prev << " " << c.total << " " << c.paid;
    EXPECT_DOUBLE_EQ(d.debt_after, c.after) << c.prev << " " << c.total << " " << c.paid;
  }
}

}  // namespace
}  // namespace pos::test
