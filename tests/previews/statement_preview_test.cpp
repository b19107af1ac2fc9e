// The customer statement shown before it prints: the lines the roll prints, in each language on
// its reading side; Print sends that statement and closes, a missing printer is said in the
// interface language and the preview stays.
#include "previews/statement_preview.h"

#include <QPushButton>
#include <QTest>

#include "core/translator.h"
#include "preview_fixture.h"
#include "printing/logic/print_failure.h"
#include "printing/logic/print_primitives.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"

namespace pos::test {
namespace {

printing::CustomerStatement ali() {
  return {"Ali",
          "0555",
          200.0,
          {{"2025-01-05 10:00:00", "300.00", "0.00", "300.00"},
           {"2025-01-06 10:00:00", "", "100.00", "200.00"}}};
}

class StatementPreviewTest : public PreviewTest {
 protected:
  previews::StatementPreviewWindow* open(const printing::CustomerStatement& s) {
    auto* p = new previews::StatementPreviewWindow(window_.get(), s, *printers_);
    settle();
    return p;
  }
};

TEST_F(StatementPreviewTest, ShowsThePrintedLinesOnTheReadingSide) {
  set_setting("store_name", "Épicerie du Port");
  for (const char* lang : kAuditLanguages) {
    SCOPED_TRACE(lang);
    set_language(lang);
    auto* p = open(ali());
    EXPECT_EQ(p->lbl_title()->text(), _("crm_statement_print_title"));
    QStringList printed;
    // The expected lines are built after set_language, so they are in the same language as the
    // preview. Separators are left out because they have no text to compare. The two lists are
    // compared whole, so a missing, extra or reordered line fails.
    for (const auto& line : printing::statement_lines(ali()))
      if (line.style != printing::StatementLine::Style::Separator) printed << line.text;
    QStringList shown;
    for (QLabel* l : p->scroll()->findChildren<QLabel*>("statement_line")) shown << l->text();
    EXPECT_EQ(shown, printed);
    // Comparing the lists alone would pass if both sides lost the same thing. This pins the second
    // row: its empty figure reads "-", beside 100.00 and 200.00.
    EXPECT_TRUE(shown.contains(
        _("crm_statement_row_amounts_line",
          {printing::figure("-"), printing::figure("100.00"), printing::figure("200.00")})));
    // A customer's line starts where the language reads from.
    QLabel* customer =
        find_label(p->scroll(), _("crm_statement_customer_line", {printing::isolated("Ali")}));
    ASSERT_NE(customer, nullptr);
    const Qt::Alignment start = QString(lang) == "ar" ? Qt::AlignRight : Qt::AlignLeft;
    EXPECT_TRUE(customer->alignment() & start);
    p->close_modal();
    settle();
  }
}

TEST_F(StatementPreviewTest, PrintSendsTheStatementOrSaysWhyNot) {
  set_setting("printer_name", "XP-80");
  auto* p = open(ali());
  QTest::mouseClick(p->btn_print(), Qt::LeftButton);
  // The preview is still asked for its state after the click has closed it, so the object must
  // outlive its closing up to this line.
  EXPECT_FALSE(p->winfo_exists());
  ASSERT_EQ(printers_->opened_names(), std::vector<QString>{"XP-80"});
  const platform::RecordingSurface& paper = *printers_->opened()[0];
  EXPECT_NE(paper.find_text(_("crm_statement_customer_line", {"Ali"})), nullptr);
  EXPECT_NE(paper.find_text(_("crm_statement_row_amounts_line", {"-", "100.00", "200.00"})),
            nullptr);
  EXPECT_TRUE(boxes_.empty());

  // Second half: the setting names a printer that cannot be opened. The preview must stay, with
  // exactly one error box in Arabic, and the last check keeps the exception's English wording out
  // of it.
  set_language("ar");
  set_setting("printer_name", "XP-90");
  p = open(ali());
  p->btn_print()->click();
  EXPECT_TRUE(p->winfo_exists());
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
  EXPECT_EQ(boxes_[0].text, printing::print_failure_text(platform::PrinterNotFound("XP-90")));
  EXPECT_FALSE(boxes_[0].text.contains("Printer not found"));
}

TEST_F(StatementPreviewTest, FitsTillScreensInBothDirections) {
  printing::CustomerStatement many = ali();
  // 42 rows in all, to test the height of the preview, while the other statement tests its width
  // with a long name and figures in the millions.
  for (int i = 0; i < 40; ++i) many.rows.push_back({"2025-02-01 10:00:00", "10.00", "", "10.00"});
  // A long name whose debt and lines run into the millions.
  printing::CustomerStatement large = {QString::fromUtf8(kLongCustomer),
                                       "0555 12 34 56",
                                       1234567.89,
                                       {{kLongDate, "1,236,007.89", "1,440.00", "1,234,567.89"},
                                        {kLongDate, "", "1,440.00", "1,233,127.89"},
                                        {kLongDate, "1,440.00", "0.00", "1,234,567.89"}}};
  for (const char* lang : kAuditLanguages) {
    set_language(lang);
    for (const QSize& size : kAuditSizes) {
      ASSERT_TRUE(show_on_screen(window_.get(), size));
      for (const auto* statement : {&many, &large}) {
        auto* p = open(*statement);
        expect_layout_clean(window_.get(),
                            "statement preview of " + statement->customer_name.toStdString());
        // However many rows there are, the Print button must stay whole on screen and not be
        // pushed out below them.
        EXPECT_TRUE(fully_in_view(p->btn_print())) << lang << " " << size.width();
        p->close_modal();
        settle();
      }
    }
  }
}

}  // namespace
}  // namespace pos::test
