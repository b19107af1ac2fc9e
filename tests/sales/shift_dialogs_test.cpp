// The cash-register dialogs as a cashier uses them: amounts refused or accepted, the live
// difference in its colour, Escape leaving the shift open, the history, the screen fit and the
// focus back in the barcode entry.
#include "sales/shift_dialogs.h"

#include <fribidi.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "core/db.h"
#include "core/translator.h"
#include "sales/sales_tab.h"
#include "sales_fixture.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/widget_test_util.h"
#include "ui/logic/bidi_text.h"

namespace pos::test {
namespace {

// Drives the cash-register dialogs of a sales page and checks them against the shifts table and
// the recorded message boxes. One call, open_cash_register_dialog(), serves both ends of a shift:
// with no open row in shifts it offers the opening form, with one it offers the closing form and
// its difference label. Tests therefore choose the form by inserting or deleting rows before the
// call, then type in the amount entry, press the action button and let events run before looking
// again. The screen-fit test builds its own ShiftDialogs over a bare page instead of using the
// fixture's tab.
class ShiftDialogsTest : public SalesPageTest {
 protected:
  void SetUp() override {
    SalesPageTest::SetUp();
    open_page();
  }
  void open_page() {
    // The old window goes before the new one is built; with the assignment alone, both pages would
    // exist for a moment, since make_unique runs first.
    window.reset();
    window = std::make_unique<QWidget>();
    window->resize(1366, 768);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pages = new QStackedWidget(window.get());
    layout->addWidget(pages);
    UserData u;
    // This id comes back as employee_id in the row that the opening test looks for.
    u.id = 4;
    u.full_name = QStringLiteral("Amina");
    tab = new sales::SalesTab(
        pages, [] {}, u);
    pages->addWidget(tab);
    window->show();
    flush_events();
  }
  sales::ShiftDialogs* dialogs() { return tab->shift_dialogs(); }
  static qint64 count(const char* sql) { return connect_db().scalar(sql).toLongLong(); }

  std::unique_ptr<QWidget> window;
  // Owned by the window through Qt's parent chain, so it dangles as soon as the window is reset;
  // open_page() sets both together.
  sales::SalesTab* tab = nullptr;
};

TEST_F(ShiftDialogsTest, OpeningRefusesBadAmountsAndAcceptsArabicDigits) {
  // Not a number, nothing at all, a negative sum, and a comma where the decimal point belongs:
  // each must be refused.
  for (const char* text : {"abc", "", "-5", "12,5"}) {
    // Emptied each round, so a size of 1 means this amount gave exactly one message.
    boxes.clear();
    tab->shift_dialogs()->open_cash_register_dialog();
    dialogs()->amount_entry()->setText(QString::fromUtf8(text));
    dialogs()->action_button()->click();
    ASSERT_EQ(boxes.size(), 1u) << text;
    EXPECT_EQ(boxes[0].text, _("cash_register_invalid_amount")) << text;
    // A refusal leaves the dialog standing, so it is closed here to give the next amount a fresh
    // one.
    dialogs()->dialog()->close_modal();
    flush_events();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM shifts"), 0);
  tab->shift_dialogs()->open_cash_register_dialog();
  // Arabic-Indic digits for 1200; the row must hold the plain number.
  dialogs()->amount_entry()->setText(QStringLiteral("١٢٠٠"));
  dialogs()->action_button()->click();
  flush_events();
  EXPECT_EQ(count("SELECT COUNT(*) FROM shifts WHERE status='open' AND start_cash=1200 AND "
                  "employee_id=4"),
            1);
  EXPECT_EQ(boxes.back().text, _("cash_register_opened_success"));
  // The next scan goes to the barcode entry.
  EXPECT_EQ(window->focusWidget(), tab->product_entry());
}

TEST_F(ShiftDialogsTest, TheDifferenceShowsItsColourAndEscapeLeavesTheShiftOpen) {
  {
    auto c = connect_db();
    c.execute(
        "INSERT INTO shifts (employee_name, start_cash, status) VALUES ('Ali', 1000, 'open')");
    c.commit();
  }
  tab->shift_dialogs()->open_cash_register_dialog();
  ASSERT_NE(dialogs()->difference_label(), nullptr);
  const struct {
    const char* text;
    // The shift expects 1000, its starting cash: 950 is 50 short and red, 1000 is exact and green,
    // 1200 is 200 over and blue.
    const char* color;
  } cases[] = {{"950", "#e74c3c"}, {"1000", "#27ae60"}, {"1200", "#3498db"}};
  for (const auto& c : cases) {
    dialogs()->amount_entry()->setText(QString::fromLatin1(c.text));
    EXPECT_EQ(dialogs()->difference_label()->property("color").toString(), c.color) << c.text;
  }
  // An amount that can't be read must clear the difference left by 1200. The label may still hold
  // a right-to-left mark (U+200F), which is stripped before the emptiness check.
  dialogs()->amount_entry()->setText(QStringLiteral("12,5"));
  EXPECT_TRUE(dialogs()->difference_label()->text().remove(QChar(0x200F)).isEmpty());
  dialogs()->dialog()->btn_close()->click();
  flush_events();
  EXPECT_EQ(dialogs()->dialog(), nullptr);
  EXPECT_EQ(count("SELECT COUNT(*) FROM shifts WHERE status='open'"), 1);

  tab->shift_dialogs()->open_cash_register_dialog();
  dialogs()->amount_entry()->setText(QStringLiteral("1200"));
  dialogs()->action_button()->click();
  flush_events();
  // 1200 counted less 1000 expected gives the stored 200.
  EXPECT_EQ(count("SELECT COUNT(*) FROM shifts WHERE status='closed' AND difference=200"), 1);
  EXPECT_EQ(boxes.back().text, _("cash_register_closed_success"));
}

TEST_F(ShiftDialogsTest, HistoryRowsTagsAndTheEmptyState) {
  tab->shift_dialogs()->show_shift_history_dialog();
  ASSERT_NE(dialogs()->dialog(), nullptr);
  EXPECT_EQ(dialogs()->history_table(), nullptr);  // "No past shifts"
  dialogs()->dialog()->close_modal();
  flush_events();
  {
    auto c = connect_db();
    // Inserted oldest first, while the table lists the newest first: item(0) is 3 May with +100,
    // item(2) is 1 May with -50. The 1 May row has an empty name, which shows as "-".
    c.execute(
        "INSERT INTO shifts (employee_name, start_time, start_cash, end_cash, "
        "expected_cash, difference, status) VALUES ('', '2024-05-01 09:00:00', 1000, 950, "
        "1000, -50, 'closed'), ('Ali', '2024-05-02 09:00:00', 1000, 1000, 1000, 0, "
        "'closed'), ('Ali', '2024-05-03 09:00:00', 1000, 1100, 1000, 100, 'closed')");
    c.commit();
  }
  tab->shift_dialogs()->show_shift_history_dialog();
  ASSERT_NE(dialogs()->history_table(), nullptr);
  const auto ids = dialogs()->history_table()->get_children();
  ASSERT_EQ(ids.size(), 3);
  const auto item = [&](int i) { return dialogs()->history_table()->item(ids[i]); };
  EXPECT_EQ(item(0).tags, (QStringList{"surplus"}));
  EXPECT_EQ(item(1).tags, (QStringList{"exact"}));
  // Column 5 is the difference, wrapped in a left-to-right isolate so that its sign keeps its
  // place in Arabic text.
  EXPECT_EQ(item(1).values.value(5).toString(), ltr_isolate("0.00"));
  EXPECT_EQ(item(2).tags, (QStringList{"shortage"}));
  EXPECT_EQ(item(2).values.value(0).toString(), "2024-05-01");
  EXPECT_EQ(item(2).values.value(1).toString(), "-");
  EXPECT_EQ(item(2).values.value(5).toString(), ltr_isolate("-50.00"));
}

// On a right-to-left line, whether the minus sign shows left of the digits, as a signed figure
// reads ("-50.00", not "50.00-"): the text put in display order by the bidirectional algorithm.
bool sign_shows_first(const QString& text) {
  // FriBidi takes one code point per element, hence UTF-32 and not QString's UTF-16.
  const std::u32string logical = text.toStdU32String();
  std::vector<FriBidiChar> in(logical.begin(), logical.end());
  // One element more than the input, so the buffer exists even for an empty text.
  std::vector<FriBidiChar> out(in.size() + 1);
  // Forces a right-to-left paragraph; the direction is not worked out from the text.
  FriBidiParType dir = FRIBIDI_PAR_RTL;
  fribidi_log2vis(in.data(), static_cast<FriBidiStrIndex>(in.size()), &dir, out.data(), nullptr,
                  nullptr, nullptr);
  QString shown = QString::fromUcs4(reinterpret_cast<const char32_t*>(out.data()),
                                    static_cast<qsizetype>(in.size()));
  // Direction marks and isolates are invisible but could stand between the minus and the first
  // digit, and the pattern below would then miss a sign that shows correctly.
  shown.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]")));
  EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("-?[0-9.]+-?"))))
      << text.toStdString();
  return shown.contains(QRegularExpression(QStringLiteral("-[0-9]")));
}

TEST_F(ShiftDialogsTest, AShortageShowsItsSignBeforeTheDigitsInArabic) {
  // Proves that the helper can fail: without this, a check that always said yes would pass
  // unnoticed.
  EXPECT_FALSE(sign_shows_first(fix_arabic_bidi("-50.00"))) << "the check sees the fault";
  {
    auto c = connect_db();
    c.execute(
        "INSERT INTO shifts (employee_name, start_time, start_cash, end_cash, expected_cash, "
        "difference, status) VALUES ('Ali', '2024-05-01 09:00:00', 1000, 950, 1000, -50, "
        "'closed')");
    // The open shift makes the later dialog a closing one; the history leaves it out, so one row
    // is expected there.
    c.execute(
        "INSERT INTO shifts (employee_name, start_cash, status) VALUES ('Ali', 1000, 'open')");
    c.commit();
  }
  tab->shift_dialogs()->show_shift_history_dialog();
  ASSERT_NE(dialogs()->history_table(), nullptr);
  const auto ids = dialogs()->history_table()->get_children();
  ASSERT_EQ(ids.size(), 1);
  EXPECT_TRUE(
      sign_shows_first(dialogs()->history_table()->item(ids[0]).values.value(5).toString()));
  dialogs()->dialog()->close_modal();
  flush_events();

  tab->shift_dialogs()->open_cash_register_dialog();
  // 995 against 1000 gives a difference of -5, shown live in the label.
  dialogs()->amount_entry()->setText(QStringLiteral("995"));
  EXPECT_TRUE(sign_shows_first(dialogs()->difference_label()->text()))
      << dialogs()->difference_label()->text().toStdString();
}

TEST_F(ShiftDialogsTest, AllThreeDialogsFitTillScreens) {
  {
    auto c = connect_db();
    c.execute(
        "INSERT INTO shifts (employee_name, start_time, start_cash, end_cash, "
        "expected_cash, difference, status) VALUES ('Ali', '2024-05-01 09:00:00', 1000, "
        "950, 1000, -50, 'closed')");
    c.commit();
  }
  // A long name's shift whose figures run into the millions, in the history too.
  seed_long_texts_shop();
  for (const char* lang : kAuditLanguages) {
    LanguageGuard guard(lang);
    for (const QSize& size : kAuditSizes) {
      // The dialogs alone, over a plain page: the sales page has its own audit.
      QWidget host;
      auto* layout = new QVBoxLayout(&host);
      auto* page = new QWidget(&host);
      layout->addWidget(page);
      // Declared after the host, so it is destroyed first, while the page it was given still
      // exists.
      sales::ShiftDialogs shift(page, 1, QStringLiteral("Amina"), {});
      ASSERT_TRUE(show_on_screen(&host, size));
      const auto audit = [&](const char* what) {
        // Pending layout work has to finish before positions are measured.
        flush_events();
        expect_layout_clean(&host, what);
      };
      shift.open_cash_register_dialog();
      audit("open");
      shift.dialog()->close_modal();
      {
        auto c = connect_db();
        // Turns the next open call into the closing form.
        c.execute(
            "INSERT INTO shifts (employee_name, start_cash, status) VALUES ('Ali', 150000, "
            "'open')");
        c.commit();
      }
      shift.open_cash_register_dialog();
      shift.amount_entry()->setText("1234567.89");
      audit("close");
      shift.dialog()->close_modal();
      {
        auto c = connect_db();
        // Without this the next size or language would start with the closing form and audit it as
        // "open". Closed rows stay for the history.
        c.execute("DELETE FROM shifts WHERE status = 'open'");
        c.commit();
      }
      shift.show_shift_history_dialog();
      audit("history");
      shift.dialog()->close_modal();
      flush_events();
    }
  }
}

TEST_F(ShiftDialogsTest, ADatabaseErrorShowsAnErrorAndWritesNothing) {
  {
    auto c = connect_db();
    // Makes each insert into shifts fail while reads still work, so the dialog opens normally and
    // only saving breaks.
    c.execute(
        "CREATE TRIGGER no_shift BEFORE INSERT ON shifts BEGIN SELECT RAISE(ABORT, "
        "'disk full'); END");
    c.commit();
  }
  tab->shift_dialogs()->open_cash_register_dialog();
  dialogs()->amount_entry()->setText("10");
  dialogs()->action_button()->click();
  // Stops the test here if no message came, as back() on an empty list is undefined.
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().kind, MessageKind::Error);
  EXPECT_NE(dialogs()->dialog(), nullptr);  // stays open
  EXPECT_EQ(count("SELECT COUNT(*) FROM shifts"), 0);
}

}  // namespace
}  // namespace pos::test
