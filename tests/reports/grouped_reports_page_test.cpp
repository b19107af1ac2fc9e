// The grouped panel and the sales and purchases pages offscreen: slices, legend and centre for
// 0, 1, 7 and 8 rows, late results, sub-report and period kept across visits, Cancel, a failed
// read, and both exports read back.
#include "reports/grouped_reports_page.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/format.h"
#include "core/translator.h"
#include "reports/dashboard_filter_bar.h"
#include "reports/donut_chart.h"
#include "reports/grouped_report_panel.h"
#include "reports/loading_panel.h"
#include "reports/report_colors.h"
#include "reports_fixture.h"
#include "support/layout_audit.h"
#include "support/widget_test_util.h"
#include "support/zip_read.h"
#include "ui/custom_tree_table.h"
#include "ui/save_dialog.h"

namespace pos::test {
namespace {

using reports::GroupedReportPanel;
using reports::GroupedRows;

// Runs each test in English on top of the ReportsTest fixture and undoes the save dialog override
// afterwards. Expected names such as "Cash" or "Sale Amount" depend on that language.
class GroupedReportsPageTest : public ReportsTest {
 protected:
  // The language guard is a pointer so that it can start after the base set-up and end after the
  // base tear-down, instead of spanning the fixture's whole life.
  void SetUp() override {
    ReportsTest::SetUp();
    en_ = std::make_unique<LanguageGuard>(QStringLiteral("en"));
  }
  void TearDown() override {
    // The export test installs an asker that captures its own local variables by reference. Those
    // are gone once the test body returns, so the asker is cleared before anything else runs.
    set_save_path_asker({});
    ReportsTest::TearDown();
    en_.reset();
  }
  // Waits for the end of loading and for a drawn panel. The null check stands before rendered()
  // because a page may have no panel yet. A cancelled read ends loading without a render, so this
  // wait would fail there.
  static bool wait_for_rows(SalesHistoryTab& page) {
    return wait_until([&] {
      return !page.grouped().loading() && page.grouped().panel() &&
             page.grouped().panel()->rendered();
    });
  }
  // Names in the table's own order, so the callers check sorting as well as content. Value 0 of a
  // row is the amount and value 1 the name.
  static QStringList table_names(SalesHistoryTab& page) {
    QStringList names;
    CustomTreeTable* t = page.grouped().tree();
    for (const QString& id : t->get_children()) names << t->item(id).values.at(1).toString();
    return names;
  }
  std::unique_ptr<LanguageGuard> en_;
};

TEST_F(GroupedReportsPageTest, PanelDrawsSlicesLegendAndCentreForAnyNumberOfRows) {
  struct Case {
    int rows;
    int slices;
    bool other;
  };
  // Seven is the limit: 7 rows give 7 slices of their own, while 8 rows give 6 of their own and a
  // seventh that merges the rest.
  for (const Case& c :
       {Case{0, 0, false}, Case{1, 1, false}, Case{7, 7, false}, Case{8, 7, true}}) {
    QWidget holder;
    GroupedReportPanel panel(&holder, true, "T", "Customer", "Sale Amount", {});
    GroupedRows rows;
    // Amounts fall with the index, so the rows arrive sorted from largest to smallest: 8 rows run
    // 80, 70, down to 10.
    for (int i = 0; i < c.rows; ++i) rows.push_back({QString("R%1").arg(i), 10.0 * (c.rows - i)});
    panel.render(rows);
    EXPECT_EQ(panel.table()->get_children().size(), c.rows);
    ASSERT_NE(panel.chart(), nullptr);
    const auto& slices = panel.chart()->layout().slices;
    // Fatal on a mismatch, because the loop below indexes the slices up to c.slices.
    ASSERT_EQ(static_cast<int>(slices.size()), c.slices) << c.rows;
    EXPECT_EQ(static_cast<int>(panel.legend_lines().size()), c.slices);
    // The empty check comes first, since back() on an empty vector is undefined and the first case
    // has no slices.
    EXPECT_EQ(!slices.empty() && slices.back().name == "Other", c.other);
    double total = 0;
    for (const auto& r : rows) total += r.amount;
    // The centre shows the sum of all rows, merged ones included: 360 for 8 rows, and a formatted
    // zero for none.
    EXPECT_EQ(panel.chart()->centre_amount_text(), format_amount(total));
    EXPECT_EQ(panel.chart()->currency_text(), get_currency_symbol());
    for (int i = 0; i < c.slices; ++i) {
      // Colours go by position, so the merged slice takes the seventh palette entry like any other
      // slice in that place.
      EXPECT_EQ(slices[i].color, QColor(reports::kDonutPalette[i]));
    }
    if (c.rows == 1) {
      // A lone slice starts at 90 degrees and sweeps 0.1 degree less than a full turn, yet its
      // legend still reads 100.0%.
      EXPECT_DOUBLE_EQ(slices[0].start_degrees, 90);
      EXPECT_DOUBLE_EQ(slices[0].sweep_degrees, -359.9);
      EXPECT_EQ(panel.legend_lines()[0].second, "100.0%");
    }
    if (c.other) {
      // Rows 7 and 8 (20 and 10) in one slice; the table keeps all eight.
      EXPECT_DOUBLE_EQ(slices.back().amount, 30);
      EXPECT_EQ(panel.legend_lines().back().first, "Other");
    }
  }
}

// The donut stands on its frame's fill in each mode, its hole too, never on a white square of its
// own in the dark mode.
TEST_F(GroupedReportsPageTest, TheDonutTakesItsFramesFillInEachMode) {
  for (const bool dark : {false, true}) {
    // Opened before the widgets are built and, being declared first, closed after they are
    // destroyed, so each pass lives wholly in one mode.
    const AuditCaseScope scope({QStringLiteral("en"), dark, QSize(1366, 768)});
    QWidget holder;
    holder.resize(900, 520);
    GroupedReportPanel panel(&holder, true, "T", "Customer", "Sale Amount", {});
    panel.resize(holder.size());
    panel.render({{"A", 60}, {"B", 40}});
    holder.show();
    // The pending show and layout events must be handled first, or the grab below could catch the
    // chart before it has its final size.
    flush_events();
    reports::DonutChart* chart = panel.chart();
    ASSERT_NE(chart, nullptr);
    const QImage picture = chart->grab().toImage();
    // The drawing is a centred square of at most 420 pixels. A 500 by 450 picture gives side 420
    // with its corner at (40, 15).
    const int side = std::min({picture.width(), picture.height(), 420});
    const QPoint square((picture.width() - side) / 2, (picture.height() - side) / 2);
    // Scales positions given on a 420 grid to the real side: at side 210 the factor is 0.5 and the
    // point (210, 140) becomes (105, 70).
    const double s = side / 420.0;
    // Resolved inside the loop, while this pass's mode is in force, so that the expected colour
    // follows the mode.
    const QColor fill = resolve_qcolor(reports::kReportFill);
    const std::string mode = dark ? "dark" : "light";
    EXPECT_EQ(picture.pixelColor(square + QPoint(3, 3)).name(), fill.name())
        << mode << ": the square";
    EXPECT_EQ(picture.pixelColor(square + QPointF(210 * s, 140 * s).toPoint()).name(), fill.name())
        << mode << ": the hole";
    // The legend's marks stand on it too.
    const QList<QWidget*> marks = panel.findChildren<QWidget*>(QStringLiteral("legend_mark"));
    // One mark for each of the two rows; the check is fatal because the next line takes the first
    // of them.
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0]->grab().toImage().pixelColor(0, 0).name(), fill.name()) << mode;
  }
}

TEST_F(GroupedReportsPageTest, EmptyAmountsAndFormattersOnlyChangeTheTable) {
  QWidget holder;
  GroupedReportPanel panel(&holder, true, "T", "N", "A", {});
  // The formatter reaches only the table cell, which reads "0 h"; the centre keeps the usual
  // amount format. With a total of zero the shares must come out as 0.0% and a sweep of 0, not as
  // the result of dividing by zero.
  panel.render({{"a", 0}, {"b", 0}}, [](double v) { return QString("%1 h").arg(v); });
  const auto ids = panel.table()->get_children();
  EXPECT_EQ(panel.table()->item(ids[0]).values.at(0).toString(), "0 h");
  EXPECT_EQ(panel.chart()->centre_amount_text(), format_amount(0.0));
  EXPECT_EQ(panel.legend_lines()[1].second, "0.0%");
  EXPECT_DOUBLE_EQ(panel.chart()->layout().slices[1].sweep_degrees, 0);
}

TEST_F(GroupedReportsPageTest, ARenderAfterItsPanelIsGoneChangesNothing) {
  auto page = make_page();
  QWidget holder_a, holder_b;
  reports::GroupedReportHost& host = page->grouped();
  // Before any panel exists.
  host.render({{"x", 1}}, QPointer<QWidget>());
  // On the heap so that it can be deleted in the middle of the test, taking the panel inside it
  // along.
  auto* holder_a_ptr = new QWidget(&holder_a);
  QPointer<QWidget> first = host.create_grouped_report(holder_a_ptr, "A", "N");
  host.create_grouped_report(&holder_b, "B", "N");
  // Deleting the parent deletes its child panel, and the QPointer turns null by itself. That is
  // how a late result can tell that its panel has gone.
  delete holder_a_ptr;
  ASSERT_TRUE(first.isNull());
  // The rows were meant for the first panel, so they must not land in the second, which is now the
  // current one and still waits for its own.
  host.render({{"late", 1}}, first);
  EXPECT_TRUE(host.tree()->get_children().isEmpty());
  EXPECT_FALSE(host.panel()->rendered());
}

TEST_F(GroupedReportsPageTest, SalesPageShowsTheChosenSubReportOfThePeriod) {
  // Zoe's sale is larger but lies in January, so the order shows sorting by amount and the month
  // filter later leaves only Ali's. One payment label is stored in Arabic and must be shown as
  // "Cash".
  run("INSERT INTO sales_transactions (customer_name, payment_method, total_amount, "
      "items_detail, date) VALUES ('Ali', 'نقد', 50, 'Tea#1#5#5', '2024-03-10 08:00:00'), "
      "('Zoe', 'Card', 70, 'Cola#1#70#70', '2024-01-02 08:00:00')");
  auto page = make_page();
  page->show_sales_reports();
  ASSERT_TRUE(wait_for_rows(*page));
  EXPECT_EQ(table_names(*page), (QStringList{"Zoe", "Ali"}));
  EXPECT_EQ(page->grouped().panel()->amount_label(), "Sale Amount");

  page->report_page()->sub_report_button(3)->click();  // By Payment Method
  ASSERT_TRUE(wait_for_rows(*page));
  EXPECT_EQ(table_names(*page), (QStringList{"Card", "Cash"}));

  page->report_page()->filter_bar()->quick_button(4)->click();  // Month
  ASSERT_TRUE(wait_for_rows(*page));
  EXPECT_EQ(table_names(*page), (QStringList{"Cash"}));
  EXPECT_TRUE(page->report_page()->sub_report_active(3));

  // Away and back: the same sub-report and period.
  page->show_dashboard();
  // The two pages keep their sub-reports apart but share the period: purchases open on sub-report
  // 0 while the month stays chosen, and sales later return to sub-report 3.
  page->show_purchases_report();
  ASSERT_TRUE(wait_for_rows(*page));
  EXPECT_TRUE(page->report_page()->sub_report_active(0));
  EXPECT_EQ(page->grouped().panel()->amount_label(), "Purchase Amount");
  EXPECT_TRUE(page->report_page()->filter_bar()->quick_active(4));
  page->show_sales_reports();
  ASSERT_TRUE(wait_for_rows(*page));
  EXPECT_TRUE(page->report_page()->sub_report_active(3));
  EXPECT_TRUE(page->report_page()->filter_bar()->quick_active(4));
  EXPECT_EQ(table_names(*page), (QStringList{"Cash"}));

  // Typed days: a bad one is refused and nothing changes.
  page->report_page()->filter_bar()->from_date_ent()->setText("2024-13-01");
  page->report_page()->filter_bar()->search_button()->click();
  EXPECT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(page->filter().current_filter, "crm_filter_month");
  page->report_page()->filter_bar()->from_date_ent()->setText("2024-01-01");
  page->report_page()->filter_bar()->to_date_ent()->setText("2024-01-31");
  page->report_page()->filter_bar()->search_button()->click();
  ASSERT_TRUE(wait_for_rows(*page));
  // January holds only Zoe's card sale, and the payment method sub-report is still the active one.
  EXPECT_EQ(table_names(*page), (QStringList{"Card"}));
}

// Sales by customer reads the customer first, then the amount: from the left in English and
// French, from the right in Arabic; amounts in the hundreds of thousands stay whole beside a long
// name, which may give up its end.
TEST_F(GroupedReportsPageTest, TheNameComesFirstInTheReadingOrderAndTheAmountStaysWhole) {
  run("INSERT INTO sales_transactions (customer_name, total_amount, date) VALUES "
      "('Entreprise Nour de Distribution Alimentaire', 987654.25, '2024-03-10 08:00:00'), "
      "('Zoe', 70, '2024-03-11 08:00:00')");
  for (const char* lang : {"en", "fr", "ar"}) {
    SCOPED_TRACE(lang);
    // Set before the page is built, so that its texts and column order are made for this language.
    // It covers the fixture's English for one pass.
    const LanguageGuard language{QString::fromLatin1(lang)};
    auto page = make_page();
    page->resize(1366, 700);
    page->show();
    page->show_sales_reports();
    ASSERT_TRUE(wait_for_rows(*page));
    // Heading positions and cut texts depend on the finished layout, so the page is shown at a
    // fixed size and its events are handled first.
    flush_events();
    CustomTreeTable* table = page->grouped().tree();
    const QList<QLabel*> headings = table->header_labels();
    ASSERT_EQ(headings.size(), 2);
    // Headings are indexed by display position, so each column is looked up by its id instead of
    // assuming a fixed place.
    const int name_at = table->displaycolumns().indexOf("name");
    const int amount_at = table->displaycolumns().indexOf("amount");
    const bool ltr = QString::fromLatin1(lang) != "ar";
    EXPECT_EQ(headings[name_at]->x() < headings[amount_at]->x(), ltr);
    // The name column is named as the one allowed to be cut, so an empty list means that the
    // amounts are whole.
    EXPECT_EQ(cut_cells(table, {"name"}), QStringList());
    EXPECT_EQ(cut_headings(table), QStringList());
  }
}

TEST_F(GroupedReportsPageTest, PurchasePaymentStatusAlwaysHasTwoRows) {
  auto page = make_page();
  page->show_purchases_report();
  ASSERT_TRUE(wait_for_rows(*page));
  // With no purchases the first sub-report has no rows, whereas the payment status one lists both
  // of its kinds even then.
  EXPECT_TRUE(table_names(*page).isEmpty());
  page->report_page()->sub_report_button(3)->click();
  ASSERT_TRUE(wait_for_rows(*page));
  EXPECT_EQ(table_names(*page), (QStringList{"Paid", "Deferred (Debt)"}));
}

TEST_F(GroupedReportsPageTest, CancelInTheChartAreaStopsTheRead) {
  // The read must not finish by itself, otherwise it could end before the click and leave nothing
  // to cancel.
  make_sales_endless();
  auto page = make_page();
  page->show_sales_reports();
  ASSERT_TRUE(page->grouped().loading());
  auto* loading = page->grouped().panel()->findChild<reports::LoadingPanel*>();
  ASSERT_NE(loading, nullptr);
  loading->cancel_button()->click();
  // Loading ends with the click itself, before any event is handled; the note is looked for only
  // after the flush.
  EXPECT_FALSE(page->grouped().loading());
  flush_events();
  auto* note = page->grouped().panel()->findChild<QLabel*>("chart_note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), _("rpt_load_cancelled"));
  EXPECT_FALSE(page->grouped().panel()->rendered());
}

TEST_F(GroupedReportsPageTest, AFailedReadLeavesTheTableEmptyAndSaysSo) {
  run("DROP TABLE purchase_receipts");
  auto page = make_page();
  // Capture starts before the page does, because the message is written while the read runs.
  testing::internal::CaptureStderr();
  page->show_purchases_report();
  // Waits only for loading to end, since wait_for_rows also asks for a render, which a failed read
  // is not expected to give.
  ASSERT_TRUE(wait_until([&] { return !page->grouped().loading(); }));
  flush_events();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Load Supplier Report Error: "), std::string::npos) << err;
  EXPECT_TRUE(page->grouped().tree()->get_children().isEmpty());
  auto* note = page->grouped().panel()->findChild<QLabel*>("chart_note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), _("rpt_report_load_failed"));
  // Nothing to export.
  page->report_page()->excel_button()->click();
  // The count covers the whole test: the failed read itself opened no box, and the export click
  // opened one.
  ASSERT_EQ(boxes_.boxes.size(), 1u);
}

TEST_F(GroupedReportsPageTest, BothExportsReadBackWithTextsKeptAsText) {
  // One name looks like a spreadsheet formula and the other holds a comma, the two texts that an
  // export could easily turn into something else.
  run("INSERT INTO sales_transactions (customer_name, total_amount, date) VALUES "
      "('=1+1', 1500.5, '2024-03-10 08:00:00'), ('Ali, baker', 20, '2024-03-10 08:00:00')");
  QTemporaryDir dir;
  QString asked_name;
  QString answer;
  // The lambda holds references, so each later change of answer steers the next export. It is
  // still unset at the first click, which acts as Cancel.
  set_save_path_asker([&](QWidget*, const QString&, const QString& suggested) {
    asked_name = QFileInfo(suggested).fileName();
    return answer;
  });
  auto page = make_page();
  page->show_sales_reports();
  ASSERT_TRUE(wait_for_rows(*page));

  // Cancel in the dialog: nothing written, no message.
  page->report_page()->excel_button()->click();
  // The suggested name joins the sub-report with the fixture's fixed time, 15:00:00 on 10 March
  // 2024.
  EXPECT_EQ(asked_name, "sales_by_customer_20240310_150000.xlsx");
  EXPECT_TRUE(boxes_.boxes.empty());

  answer = dir.filePath("r.xlsx");
  page->report_page()->excel_button()->click();
  const QString xml = unzip_member(answer, "xl/worksheets/sheet1.xml");
  const QString strings = unzip_member(answer, "xl/sharedStrings.xml");
  EXPECT_TRUE(strings.contains("<t>=1+1</t>"));
  EXPECT_TRUE(strings.contains("<t>Sales by Customer</t>"));
  EXPECT_TRUE(strings.contains("<t>All</t>"));
  // Formulas in a sheet sit in f elements, so their absence shows that "=1+1" is stored as text,
  // while the amount is a plain number.
  EXPECT_FALSE(xml.contains("<f>"));
  EXPECT_TRUE(xml.contains("<v>1500.5</v>"));

  answer = dir.filePath("r.csv");
  page->report_page()->csv_button()->click();
  QFile csv(answer);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QByteArray bytes = csv.readAll();
  // The file opens with the three-byte UTF-8 mark, which mid(3) skips below.
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  // A name starting with "=" gets a leading apostrophe and one with a comma gets quotes. 20 is
  // written as 20.0. Each line ends in CRLF, hence the last empty piece.
  EXPECT_EQ(QString::fromUtf8(bytes.mid(3)).split("\r\n"),
            (QStringList{"Sales by Customer", "All", "Customer,Sale Amount", "'=1+1,1500.5",
                         "\"Ali, baker\",20.0", ""}));
  // Hidden files are listed too, so a leftover working file of either export would show up here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"r.csv", "r.xlsx"}));
  EXPECT_EQ(boxes_.boxes.size(), 2u);  // the two "saved" notes

  // A folder that does not exist: a translated error and no file.
  answer = dir.filePath("missing/r.csv");
  page->report_page()->csv_button()->click();
  ASSERT_EQ(boxes_.boxes.size(), 3u);
  EXPECT_FALSE(QFile::exists(answer));
}

}  // namespace
}  // namespace pos::test
