// The zakat figures read from a real database: each sum's rows, the live and written-off
// customer debts, the cash labels, the nisab setting in its stored forms, and the zakat rule at
// the nisab.
#include "reports/logic/zakat_figures.h"

#include <stdexcept>

#include "core/db.h"
#include "report_fixture_rows.h"

namespace pos::test {
namespace {

using reports::ZakatFigures;

// Seeds a database through SQL, lets the reports code compute the zakat figures from it, and
// compares them with sums worked out by hand. Database tests read through figures(), which opens a
// new connection per call, so rows changed between two calls are picked up. The zakat rule and the
// parser for typed cash are also called directly with plain values.
class ZakatFiguresTest : public ReportRowsTest {
 protected:
  static ZakatFigures figures() {
    auto conn = connect_db();
    return reports::fetch_zakat_figures(conn);
  }
  // An UPDATE changes nothing when the key has no row, so this relies on the setting being there
  // already.
  static void nisab(const QVariant& value) {
    run("UPDATE settings SET value = ? WHERE key = 'zakat_nisab'", {value});
  }
};

TEST_F(ZakatFiguresTest, AnEmptyShopOwesNothing) {
  const ZakatFigures f = figures();
  EXPECT_EQ(f.iv, 0.0);
  EXPECT_EQ(f.cd, 0.0);
  EXPECT_EQ(f.sd, 0.0);
  EXPECT_EQ(f.ca, 0.0);
  EXPECT_EQ(f.cwd, 0);
  EXPECT_EQ(f.ah, 0.0);
  EXPECT_EQ(f.an, 2295000.0);
  EXPECT_EQ(f.zd, 0.0);
}

TEST_F(ZakatFiguresTest, EachSumTakesOnlyItsRows) {
  // Negative stock lowers the stock value; credits and written-off debts count nowhere.
  run("INSERT INTO products (barcode, name, stock, price) VALUES ('1', 'A', 10, 50), "
      "('2', 'B', -3, 100), ('3', 'C', NULL, 7), ('4', 'D', 5, NULL)");
  run("INSERT INTO customers (name, debt, debt_status) VALUES ('live', 300, 'دين حي'), "
      "('old order', 200, 'حي دين'), ('none', NULL, NULL), ('credit', -50, 'دين حي'), "
      "('written off', 1000, 'دين ميت'), ('no status', 40, NULL)");
  run("INSERT INTO suppliers (name, debt) VALUES ('s1', 120), ('s2', -30)");
  // The last sale has a total of 1000 but 400 paid, and the cash expected below counts the 400:
  // summing totals would give 600 too much.
  run("INSERT INTO sales_transactions (payment_method, total_amount, paid_amount) VALUES "
      "('نقد', 100, 100), ('نقدي', 10, 10), ('Cash', 20, 20), ('cash', 30, 30), "
      "('Espèces', 40, 40), ('بطاقة', 500, 500), ('Card', 600, 600), ('نقد', 1000, 400)");
  const ZakatFigures f = figures();
  // A gives 10 * 50 and B gives -3 * 100; the NULL stock of C and the NULL price of D add nothing.
  EXPECT_DOUBLE_EQ(f.iv, 500 - 300);
  EXPECT_DOUBLE_EQ(f.cd, 300 + 200 + 40);
  EXPECT_EQ(f.cwd, 3);
  EXPECT_DOUBLE_EQ(f.sd, 120);
  EXPECT_DOUBLE_EQ(f.ca, 100 + 10 + 20 + 30 + 40 + 400);
  EXPECT_DOUBLE_EQ(f.ah, ((200.0 + 540) - 120) + 600);
  EXPECT_EQ(f.zd, 0.0);
}

TEST_F(ZakatFiguresTest, NisabSettingInItsStoredForms) {
  struct Case {
    const char* name;
    QVariant stored;  // invalid: the row is removed
    std::optional<double> nisab;
  };
  const Case cases[] = {
      {"missing", QVariant(), 2295000.0},
      {"empty", QString(""), 2295000.0},
      {"NULL", QVariant::fromValue(nullptr), 2295000.0},
      {"blanks around", QString("  1500.5 "), 1500.5},
      {"Arabic-Indic digits", QString("١٢٠٠"), 1200.0},
      {"letters", QString("abc"), std::nullopt},
      {"blanks only", QString("   "), std::nullopt},
      {"comma", QString("2,295,000"), std::nullopt},
  };
  for (const Case& c : cases) {
    if (!c.stored.isValid()) {
      run("DELETE FROM settings WHERE key = 'zakat_nisab'");
    } else {
      // An UPDATE would not do here, as the first case deleted the row. The Nullptr variant is
      // valid, which keeps it apart from the removed row, and is swapped for an empty QVariant to
      // store NULL.
      run("INSERT OR REPLACE INTO settings (key, value) VALUES ('zakat_nisab', ?)",
          {c.stored.typeId() == QMetaType::Nullptr ? QVariant() : c.stored});
    }
    if (c.nisab) {
      EXPECT_EQ(figures().an, *c.nisab) << c.name;
    } else {
      // An unreadable nisab fails the whole fetch; the default stands in for a missing or empty
      // one.
      EXPECT_THROW(figures(), std::runtime_error) << c.name;
    }
  }
}

TEST_F(ZakatFiguresTest, ZakatIsDueFromTheNisabOn) {
  struct Case {
    double hawl;
    double nisab;
    double due;
  };
  // From the nisab on, 2.5 percent of the hawl is due: 1000 gives 25, 999 gives 0. There is no
  // floor at zero, so -10 against -20 gives -0.25.
  for (const Case& c : {Case{1000, 1000, 25}, Case{999, 1000, 0}, Case{0, 0, 0},
                        Case{-10, -20, -0.25}, Case{-10, 0, 0}}) {
    const auto r = reports::zakat_rule(c.hawl, 0, 0, 0, c.nisab);
    EXPECT_EQ(r.hawl, c.hawl);
    EXPECT_DOUBLE_EQ(r.due, c.due) << c.hawl << " " << c.nisab;
  }
  // Left to right: stock + customers - suppliers + cash.
  EXPECT_DOUBLE_EQ(reports::zakat_rule(100, 50, 30, 20, 0).hawl, 140);

  // A shop exactly at the nisab through the database.
  run("INSERT INTO products (barcode, name, stock, price) VALUES ('1', 'A', 10, 100)");
  nisab("1000");
  EXPECT_DOUBLE_EQ(figures().zd, 25);
  nisab("1001");
  EXPECT_EQ(figures().zd, 0.0);
}

TEST_F(ZakatFiguresTest, TypedCashReadsOnlyPlainNumbers) {
  struct Case {
    const char* text;
    std::optional<double> cash;
  };
  // Empty text is zero cash but blanks alone are refused, so trimming before the empty check would
  // break a case.
  const Case cases[] = {
      {"", 0.0},
      {"12500.00", 12500.0},
      {"-5", -5.0},
      {" 7 ", 7.0},
      {"١٢٣.٥", 123.5},
      {"1e3", 1000.0},
      {"1,000", std::nullopt},
      {"12,5", std::nullopt},
      {"100 DZD", std::nullopt},
      {"   ", std::nullopt},
      {"١٢٣٫٥", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reports::typed_cash(QString::fromUtf8(c.text)), c.cash) << c.text;
  }
}

}  // namespace
}  // namespace pos::test
