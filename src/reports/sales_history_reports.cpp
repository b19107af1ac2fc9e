// The sales and purchases pages of the reports screen: each sub-report is one grouped panel
// filled from the background with the rows of the period.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "core/clock.h"
#include "core/translator.h"
#include "reports/dashboard_filter_bar.h"
#include "reports/grouped_report_panel.h"
#include "reports/grouped_reports_page.h"
#include "reports/sales_history_tab.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"

namespace pos {

namespace {

// Passed to open_tab again through active_tab_ when the page is redrawn, and used as a position in
// kReportTabs, so this number, the switch in open_tab and the order of kReportTabs must agree.
constexpr int kSalesTab = 1;
constexpr int kPurchasesTab = 2;

// One sub-report: its panel texts, the rows it reads and the names it is known by.
struct GroupedMember {
  // Compared as exact text with report_type_ or purchase_report_type_, so the default values of
  // those fields must each appear in the matching table.
  const char* value;  // the page's stored sub-report
  const char* title_key;
  const char* name_key;
  const char* amount_key;    // nullptr: the panel's "Sale Amount"
  const char* error_prefix;  // console line of a failed read
  const char* file_id;       // start of the proposed export file name
  // A plain function pointer, so the background job can copy it and needs nothing from the page
  // while it reads.
  reports::GroupedRows (*read)(db::Connection&, const reports::ReportPeriod&);
};

// create_customer_report, create_products_report, create_categories_report and
// create_payment_methods_report, in sub-tab order.
constexpr std::array<GroupedMember, 4> kSalesMembers = {{
    {"invoices", "rpt_sales_by_customer_title", "rpt_customer_col", nullptr,
     "Load Customer Report Error: ", "sales_by_customer", &reports::sales_by_customer},
    {"items", "rpt_sales_by_product_title", "product", nullptr,
     "Load Items Error: ", "sales_by_product", &reports::sales_by_product},
    {"categories", "rpt_sales_by_category_title", "rpt_category_col", nullptr,
     "Load Categories Error: ", "sales_by_category", &reports::sales_by_category},
    {"payment_methods", "rpt_sales_by_payment_title", "payment_method", nullptr,
     "Load Payment Methods Report Error: ", "sales_by_payment_method",
     &reports::sales_by_payment_method},
}};

// create_supplier_report, create_purchase_products_report, create_purchase_categories_report
// and create_purchase_payment_status_report, in sub-tab order.
constexpr std::array<GroupedMember, 4> kPurchaseMembers = {{
    {"purchase_supplier", "rpt_purchases_by_supplier_title", "rpt_supplier_col",
     "rpt_purchase_amount_label", "Load Supplier Report Error: ", "purchases_by_supplier",
     &reports::purchases_by_supplier},
    {"purchase_items", "rpt_purchases_by_product_title", "product", "rpt_purchase_amount_label",
     "Load Purchase Items Error: ", "purchases_by_product", &reports::purchases_by_product},
    {"purchase_categories", "rpt_purchases_by_category_title", "rpt_category_col",
     "rpt_purchase_amount_label", "Load Purchase Categories Error: ", "purchases_by_category",
     &reports::purchases_by_category},
    {"purchase_payment_status", "rpt_purchases_by_payment_status_title", "rpt_payment_status_col",
     "rpt_purchase_amount_label", "Load Purchase Payment Status Error: ",
     "purchases_by_payment_status", &reports::purchases_by_payment_status},
}};

// Finds the entry by exact text in one page's table: (1, "items") gives the second sales entry,
// while (2, "items") gives nullptr because that table calls it "purchase_items". Any index other
// than kSalesTab searches the purchases table. The result points into a constant table, so it
// stays valid and nobody has to free it.
const GroupedMember* member_of(int tab_index, const QString& value) {
  const auto& members = tab_index == kSalesTab ? kSalesMembers : kPurchaseMembers;
  for (const GroupedMember& m : members) {
    if (value == QLatin1String(m.value)) return &m;
  }
  return nullptr;
}

QString tr_key(const char* key) { return _(QString::fromLatin1(key)); }

}  // namespace

// Defined here rather than in the header, which only forward-declares the page type. Null once the
// page has been destroyed.
reports::GroupedReportsPage* SalesHistoryTab::report_page() const { return report_page_; }

void SalesHistoryTab::show_sales_reports() { show_grouped_page(kSalesTab); }
void SalesHistoryTab::show_purchases_report() { show_grouped_page(kPurchasesTab); }

// The value is stored before the redraw because show_grouped_page takes its sub-report from the
// field, not from an argument. It is not checked here; a value without a table entry gives a page
// with no panel.
void SalesHistoryTab::set_report_type(const QString& value) {
  report_type_ = value;
  // Asks the coming redraw to put the keyboard on the sub-report button instead of the period bar.
  focus_sub_report_ = true;
  show_sales_reports();
}

void SalesHistoryTab::set_purchase_report_type(const QString& value) {
  purchase_report_type_ = value;
  focus_sub_report_ = true;
  show_purchases_report();
}

// Draws either page from scratch; the tab index decides the stored sub-report, the button list,
// the date form and the loading text. Sub-report clicks and period changes both come back through
// here, so nothing is updated in place.
void SalesHistoryTab::show_grouped_page(int tab_index) {
  if (!allowed()) return show_refusal();
  // Comes before the new load starts, because it cancels every job, including the grouped one used
  // below.
  leave_tab();
  active_tab_ = tab_index;
  const bool sales = tab_index == kSalesTab;
  set_active(_(QString::fromLatin1(reports::kReportTabs.at(tab_index).label_key)));
  // Has to run before the new page is built: it removes every direct child of content_view_, and
  // the new page becomes one.
  clear_content();

  const QString chosen = sales ? report_type_ : purchase_report_type_;
  report_page_ = new reports::GroupedReportsPage(
      content_view_, is_ltr_, sales ? reports::kSalesSubReports : reports::kPurchaseSubReports,
      chosen, filter_, clock::today_text(), scale_registrar());
  content_layout_->addWidget(report_page_, 1);
  // apply_custom_filter reads its dates through this pointer, so it must follow the bar of the
  // page just built.
  filter_bar_ = report_page_->filter_bar();
  connect(filter_bar_, &reports::DashboardFilterBar::quick_filter_chosen, this,
          &SalesHistoryTab::set_active_filter);
  connect(filter_bar_, &reports::DashboardFilterBar::search_requested, this,
          &SalesHistoryTab::apply_custom_filter);
  // The slot redraws the page that sent the signal. This works because clear_content deletes the
  // old page later, not while its signal is still being handled.
  connect(report_page_, &reports::GroupedReportsPage::sub_report_chosen, this,
          sales ? &SalesHistoryTab::set_report_type : &SalesHistoryTab::set_purchase_report_type);
  connect(report_page_, &reports::GroupedReportsPage::export_requested, this,
          &SalesHistoryTab::export_report);

  // The clock and the filter are read once, here, for the whole load.
  const reports::ReportPeriod period = reports::report_period(
      filter_, clock::now(),
      sales ? reports::PeriodForm::sale_date : reports::PeriodForm::receipt_date);
  // Without a matching entry the page keeps its period bar and sub-report buttons, but no panel is
  // made and no read starts.
  if (const GroupedMember* m = member_of(tab_index, chosen)) {
    QWidget* chart_parent = grouped_.create_grouped_report(
        report_page_->report_frame(), tr_key(m->title_key), tr_key(m->name_key),
        m->amount_key ? tr_key(m->amount_key) : QString());
    // Copied out so that the job holds only values; it runs on after this function has returned.
    const auto read = m->read;
    grouped_.load(chart_parent, tr_key(sales ? "rpt_loading_sales" : "rpt_loading_purchases"),
                  QString::fromLatin1(m->error_prefix),
                  [read, period](db::Connection& conn) { return read(conn, period); });
  }
  // Placed after the panel is made, so that the widgets registered while building it are scaled
  // too.
  apply_live_scale(_scale_current, _scale_current_h);

  if (!isVisible()) return;
  // The keyboard stays on the control just used.
  QPushButton* focus = filter_bar_->search_button();
  // The search button is the fallback, kept when no quick period is active.
  for (int i = 0; i < static_cast<int>(reports::kQuickFilterKeys.size()); ++i) {
    if (filter_bar_->quick_active(i)) focus = filter_bar_->quick_button(i);
  }
  // Runs after the period loop so that a sub-report just clicked wins over the active period
  // button. The 4 matches the size of both member tables.
  if (focus_sub_report_) {
    for (int i = 0; i < 4; ++i) {
      if (report_page_->sub_report_active(i)) focus = report_page_->sub_report_button(i);
    }
  }
  // The request counts for one redraw only.
  focus_sub_report_ = false;
  focus->setFocus();
}

// Writes the rows the panel already holds, without reading the database again, so the file matches
// what is on screen.
void SalesHistoryTab::export_report(reports::ExportFormat format) {
  const QString title = _(QStringLiteral("rpt_export_title"));
  reports::GroupedReportPanel* panel = grouped_.panel();
  const GroupedMember* m =
      member_of(active_tab_, active_tab_ == kSalesTab ? report_type_ : purchase_report_type_);
  // The null test on the panel must come first, as rendered() is called on it. A panel whose rows
  // have not been drawn yet counts as nothing to export.
  if (!panel || !panel->rendered() || !m) {
    show_warning(window(), title, _(QStringLiteral("rpt_export_nothing")));
    return;
  }
  const reports::GroupedReportExport report{panel->title(), reports::period_caption(filter_),
                                            panel->name_label(), panel->amount_label(),
                                            panel->rows()};
  const QString name =
      reports::export_file_name(QString::fromLatin1(m->file_id), clock::now(), format);
  const QString path = ask_save_path(
      window(), title, name,
      file_filter(format == reports::ExportFormat::xlsx ? FileKind::Excel : FileKind::Csv));
  // An empty path means no file was chosen, so the export ends without a message.
  if (path.isEmpty()) return;
  // A failed write arrives as an exception; its text goes into the error box and the return keeps
  // the success message from following.
  try {
    reports::write_grouped_report(report, !is_ltr_, format, path);
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("rpt_export_failed"), {QString::fromUtf8(e.what())}));
    return;
  }
  // Qt keeps paths with forward slashes; on Windows the message shows them with backslashes.
  show_info(window(), _(QStringLiteral("success")),
            _(QStringLiteral("rpt_export_done"), {QDir::toNativeSeparators(path)}));
}

}  // namespace pos
