// The zakat, returns, profit, staff and stock-value pages of the reports screen. Every read runs
// in the background with progress and Cancel; only the newest read of the tab shown is drawn.
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <span>

#include "core/clock.h"
#include "core/translator.h"
#include "reports/dashboard_filter_bar.h"
#include "reports/loading_panel.h"
#include "reports/logic/inventory_report.h"
#include "reports/logic/profit_report.h"
#include "reports/logic/returns_report.h"
#include "reports/logic/staff_report.h"
#include "reports/logic/zakat_figures.h"
#include "reports/report_type_bar.h"
#include "reports/returns_page.h"
#include "reports/sales_history_tab.h"
#include "reports/typed_report_page.h"
#include "reports/zakat_page.h"
#include "ui/focus_return.h"
#include "ui/message_box.h"

namespace pos {

namespace {

// Positions in reports::kReportTabs. They index that array and the buttons of the tab bar, so they
// must change together with its order.
constexpr int kZakatTab = 3;
constexpr int kReturnsTab = 4;
constexpr int kProfitsTab = 5;
constexpr int kCashierTab = 6;
constexpr int kInventoryTab = 7;

// The panel texts of one report type.
struct TypeTexts {
  // The stored type name that texts_of compares; the other three are translation keys.
  const char* value;
  const char* title_key;
  const char* name_key;
  const char* amount_key;
};

// The first entry of this table and the next two matches the fallback type in profit_read,
// staff_read and inventory_read, so an unknown type still gets a title that fits its figures.
constexpr std::array<TypeTexts, 3> kProfitTexts = {{
    {"customer", "rpt_profits_by_customer_title", "rpt_customer_col", "rpt_profit_amount_label"},
    {"product", "rpt_profits_by_product_title", "product", "rpt_profit_amount_label"},
    {"category", "rpt_profits_by_category_title", "rpt_category_col", "rpt_profit_amount_label"},
}};
constexpr std::array<TypeTexts, 5> kStaffTexts = {{
    {"sales", "rpt_cashier_by_sales_title", "rpt_user_col", "rpt_sales_value_label"},
    {"time", "rpt_cashier_by_time_title", "rpt_user_col", "rpt_hours_count_label"},
    {"profit", "rpt_cashier_by_profit_title", "rpt_user_col", "rpt_profit_amount_label"},
    {"sale_invoices", "rpt_cashier_by_sale_invoices_title", "rpt_user_col",
     "rpt_sale_invoices_count_label"},
    {"purchase_invoices", "rpt_cashier_by_purchase_invoices_title", "rpt_user_col",
     "rpt_purchase_invoices_count_label"},
}};
constexpr std::array<TypeTexts, 2> kInventoryTexts = {{
    {"purchase", "rpt_inventory_by_purchase_title", "product", "rpt_purchase_value_label"},
    {"sale", "rpt_inventory_by_sale_title", "product", "rpt_sale_value_label"},
}};

// An unknown value gives the first entry, so the table must not be empty. The result refers into
// the table, which therefore has to outlive it; the tables above are constants of static lifetime.
const TypeTexts& texts_of(std::span<const TypeTexts> table, const QString& value) {
  for (const TypeTexts& t : table) {
    if (value == QLatin1String(t.value)) return t;
  }
  return table.front();
}

// What a typed page reads for its chosen type, and how its values are shown.
struct TypedRead {
  reports::GroupedRead read;
  reports::ValueFormatter formatter;  // empty: amounts
};

// Works out the period now and returns a reader that runs later. The reader holds copies of period
// and grouping, so a filter changed in the meantime does not affect a read already under way. An
// unknown type is read as by customer.
TypedRead profit_read(const QString& type, const reports::ReportFilter& filter,
                      const QDateTime& now) {
  const auto grouping = reports::profit_grouping(type).value_or(reports::ProfitGrouping::customer);
  const reports::ReportPeriod period = reports::profit_period(filter, now);
  return {[period, grouping](db::Connection& conn) {
            return reports::profit_rows(conn, period, grouping);
          },
          {}};
}

TypedRead staff_read(const QString& type, const reports::ReportFilter& filter,
                     const QDateTime& now) {
  const auto figure = reports::staff_figure(type).value_or(reports::StaffFigure::sales);
  // Unlike the profit period, this one also depends on the figure chosen, so the figure has to be
  // settled first.
  const reports::ReportPeriod period = reports::staff_period(filter, now, figure);
  return {
      [period, figure](db::Connection& conn) { return reports::staff_rows(conn, period, figure); },
      reports::staff_formatter(figure)};
}

// Stock value has no period here, so filter and time go unused. They stay in the signature so that
// the function fits the read pointer of TypedPageKind.
TypedRead inventory_read(const QString& type, const reports::ReportFilter&, const QDateTime&) {
  const auto valuation =
      reports::inventory_valuation(type).value_or(reports::InventoryValuation::purchase);
  return {[valuation](db::Connection& conn) { return reports::inventory_rows(conn, valuation); },
          {}};
}

// The typed pages of the screen: their tab, types, panel texts, read and the page's own keys.
struct TypedPageKind {
  int tab;
  std::span<const reports::SubReport> types;
  int button_width;
  // When false, the page is given no filter, as for the inventory tab.
  bool has_period;
  std::span<const TypeTexts> texts;
  TypedRead (*read)(const QString& type, const reports::ReportFilter& filter, const QDateTime& now);
  const char* loading_key;
  const char* error_prefix;
  // Pointers to members let show_typed_page serve the three tabs with one body: chosen reads the
  // tab's stored type, and choose is connected to the type bar to store a new one.
  QString (SalesHistoryTab::*chosen)() const;
  void (SalesHistoryTab::*choose)(const QString&);
};

const std::array<TypedPageKind, 3> kTypedPages = {{
    {kProfitsTab, reports::kProfitTypes, 110, true, kProfitTexts, profit_read,
     "rpt_loading_profits", "Profit Report Error: ", &SalesHistoryTab::profit_report_type,
     &SalesHistoryTab::set_profit_report_type},
    {kCashierTab, reports::kStaffTypes, 140, true, kStaffTexts, staff_read, "rpt_loading_cashier",
     "Cashier Report Error: ", &SalesHistoryTab::cashier_report_type,
     &SalesHistoryTab::set_cashier_report_type},
    {kInventoryTab, reports::kInventoryTypes, 140, false, kInventoryTexts, inventory_read,
     "rpt_loading_inventory", "Inventory Report Error: ", &SalesHistoryTab::inventory_report_type,
     &SalesHistoryTab::set_inventory_report_type},
}};

// Looks up by tab number, so the order of kTypedPages matters only for the fallback: an unlisted
// tab gets the last entry, inventory. The callers here pass just the three listed tabs.
const TypedPageKind& typed_page_kind(int tab_index) {
  for (const TypedPageKind& kind : kTypedPages) {
    if (kind.tab == tab_index) return kind;
  }
  return kTypedPages.back();
}

QString tr_key(const char* key) { return _(QString::fromLatin1(key)); }

}  // namespace

reports::TypedReportPage* SalesHistoryTab::typed_page() const { return typed_page_; }
reports::ZakatPage* SalesHistoryTab::zakat_page() const { return zakat_page_; }
reports::ReturnsPage* SalesHistoryTab::returns_page() const { return returns_page_; }

// Common start of a page whose content is a loading panel until its result arrives. leave_tab runs
// while active_tab_ still names the old tab, and the panel is made after clear_content so that the
// call cannot touch it. The caller gets the panel to report progress on, and should hold it in a
// QPointer because later content replaces it.
reports::LoadingPanel* SalesHistoryTab::start_page(int tab_index, const QString& loading_text) {
  leave_tab();
  active_tab_ = tab_index;
  set_active(_(QString::fromLatin1(reports::kReportTabs.at(tab_index).label_key)));
  clear_content();
  auto* loading = new reports::LoadingPanel(content_view_, loading_text);
  connect(loading, &reports::LoadingPanel::cancel_requested, this,
          &SalesHistoryTab::show_page_cancelled);
  content_layout_->addWidget(loading, 1);
  return loading;
}

void SalesHistoryTab::show_page_cancelled() {
  leave_tab();
  clear_content();
  add_centred_label(_(QStringLiteral("rpt_tab_load_cancelled")), 15, false);
  // A negative active_tab_ has no button, and button() would throw for it. With the focus on the
  // tab, a key press can start the report again.
  if (isVisible() && active_tab_ >= 0) tab_bar_->button(active_tab_)->setFocus();
}

void SalesHistoryTab::show_zakat_report() {
  // Checked before anything is left or cleared, so a refusal does not first tear down the page
  // through the steps below.
  if (!allowed()) return show_refusal();
  // A QPointer turns null when the panel is destroyed, so progress arriving after that is ignored.
  const QPointer<reports::LoadingPanel> loading =
      start_page(kZakatTab, _(QStringLiteral("rpt_loading_zakat")));
  // The work function captures nothing of this screen and opens its own connection through the
  // job. Widgets are touched only in the callbacks that follow it.
  zakat_job_.start<reports::ZakatFigures>(
      [](JobControl& job) {
        // The sums are reported as one step, so progress goes straight from 0 of 1 to 1 of 1.
        job.progress(0, 1);
        db::Connection conn = job.connect();
        reports::ZakatFigures figures = reports::fetch_zakat_figures(conn);
        job.progress(1, 1);
        return figures;
      },
      [this](reports::ZakatFigures figures) {
        // The user may have moved to another tab during the read; drawing now would replace that
        // tab's content.
        if (active_tab_ != kZakatTab) return;
        clear_content();
        zakat_page_ = new reports::ZakatPage(content_view_, is_ltr_, figures, scale_registrar());
        content_layout_->addWidget(zakat_page_, 1);
        // Comes after the page is built and placed, so that the widgets it has just registered
        // take the current scale.
        apply_live_scale(_scale_current, _scale_current_h);
        if (isVisible()) ui::return_focus(zakat_page_->cash_entry());
      },
      [loading](int done, int total) {
        if (loading) loading->set_progress(done, total);
      },
      [this](const QString& error) {
        // The loading text stays under the box; pressing the tab again retries.
        show_error(window(), _(QStringLiteral("error")),
                   _(QStringLiteral("rpt_zakat_fetch_failed"), {error}));
      });
}

// Does not use start_page, because the table page is shown at once and carries the loading panel
// itself, above the empty table. The callbacks hold the page in a QPointer instead of checking
// active_tab_: once the page is destroyed, late rows, errors and cancels find null and do nothing.
void SalesHistoryTab::show_returns() {
  if (!allowed()) return show_refusal();
  leave_tab();
  active_tab_ = kReturnsTab;
  set_active(_(QStringLiteral("rpt_tab_returns")));
  clear_content();
  returns_page_ =
      new reports::ReturnsPage(content_view_, is_ltr_, LiveScalingMixin::scale_registrar());
  content_layout_->addWidget(returns_page_, 1);
  apply_live_scale(_scale_current, _scale_current_h);
  const QPointer<reports::ReturnsPage> page(returns_page_);
  const QPointer<reports::LoadingPanel> loading =
      page->show_loading(_(QStringLiteral("rpt_loading_returns")));
  connect(loading, &reports::LoadingPanel::cancel_requested, this, [this, page] {
    // The job is cancelled before the note replaces the panel. That replacement happens inside the
    // panel's own signal, which works because the page defers deleting it.
    returns_job_.cancel();
    if (page) page->show_note(_(QStringLiteral("rpt_tab_load_cancelled")));
  });
  returns_job_.start<std::vector<reports::ReturnRow>>(
      [](JobControl& job) {
        db::Connection conn = job.connect();
        return reports::returns_rows(conn,
                                     [&job](int done, int total) { job.progress(done, total); });
      },
      [page](std::vector<reports::ReturnRow> rows) {
        // The rows are moved, not copied, and the panel stays up until the page has inserted the
        // last slice.
        if (page) page->fill(std::move(rows));
      },
      [loading](int done, int total) {
        if (loading) loading->set_progress(done, total);
      },
      [page](const QString&) {
        if (page) page->show_note(_(QStringLiteral("rpt_report_load_failed")));
      });
  if (isVisible()) tab_bar_->button(kReturnsTab)->setFocus();
}

void SalesHistoryTab::show_profits_report() { show_typed_page(kProfitsTab); }
void SalesHistoryTab::show_cashier_reports() { show_typed_page(kCashierTab); }
void SalesHistoryTab::show_inventory_reports() { show_typed_page(kInventoryTab); }

void SalesHistoryTab::set_profit_report_type(const QString& value) {
  // Stored before the redraw, since show_typed_page reads the type back through the chosen
  // pointer. The flag must also be set first, because focus_typed_page consumes it at the end of
  // that redraw. The two setters below work the same way.
  profit_report_type_ = value;
  focus_sub_report_ = true;
  show_profits_report();
}

void SalesHistoryTab::set_cashier_report_type(const QString& value) {
  cashier_report_type_ = value;
  focus_sub_report_ = true;
  show_cashier_reports();
}

void SalesHistoryTab::set_inventory_report_type(const QString& value) {
  inventory_report_type_ = value;
  focus_sub_report_ = true;
  show_inventory_reports();
}

// Rebuilds the whole page for a tab, also when only its type changes. A press in the type bar
// calls the tab's setter, which stores the type and comes back here. The steps run from page to
// filter bar to chart frame to read, as each needs the one before it.
void SalesHistoryTab::show_typed_page(int tab_index) {
  if (!allowed()) return show_refusal();
  leave_tab();
  active_tab_ = tab_index;
  set_active(_(QString::fromLatin1(reports::kReportTabs.at(tab_index).label_key)));
  clear_content();

  const TypedPageKind& kind = typed_page_kind(tab_index);
  // One string picks the highlighted button, the panel texts and the read, so the three agree.
  const QString chosen = (this->*kind.chosen)();
  typed_page_ = new reports::TypedReportPage(
      content_view_, is_ltr_, kind.types, chosen, kind.button_width,
      kind.has_period ? &filter_ : nullptr, clock::today_text(), scale_registrar());
  const TypeTexts& texts = texts_of(kind.texts, chosen);
  // This only prepares the reader; the query runs when grouped_.load uses it.
  TypedRead read = kind.read(chosen, filter_, clock::now());
  content_layout_->addWidget(typed_page_, 1);
  // Assigned even when null, so that a page without a period does not leave the filter bar of the
  // previous page here for focus_typed_page.
  filter_bar_ = typed_page_->filter_bar();
  if (filter_bar_) {
    connect(filter_bar_, &reports::DashboardFilterBar::quick_filter_chosen, this,
            &SalesHistoryTab::set_active_filter);
    connect(filter_bar_, &reports::DashboardFilterBar::search_requested, this,
            &SalesHistoryTab::apply_custom_filter);
  }
  connect(typed_page_->type_bar(), &reports::ReportTypeBar::type_chosen, this, kind.choose);

  // Builds the titled panel first, because the load below needs the widget it returns as the
  // parent of its chart.
  QWidget* chart_parent =
      grouped_.create_grouped_report(typed_page_->report_frame(), tr_key(texts.title_key),
                                     tr_key(texts.name_key), tr_key(texts.amount_key));
  // The reader and formatter are moved out, so read must not be used after this call.
  grouped_.load(chart_parent, tr_key(kind.loading_key), QString::fromLatin1(kind.error_prefix),
                std::move(read.read), std::move(read.formatter));
  apply_live_scale(_scale_current, _scale_current_h);
  focus_typed_page();
}

void SalesHistoryTab::focus_typed_page() {
  // The type bar takes the focus after a type was pressed, and also when the page has no filter
  // bar.
  const bool on_types = focus_sub_report_ || !filter_bar_;
  // Reset before the early return, so that a redraw on a hidden screen does not pass the flag on
  // to the next page.
  focus_sub_report_ = false;
  if (!isVisible() || !typed_page_) return;
  // The keyboard stays on the control just used.
  QPushButton* focus = typed_page_->type_bar()->active_button();
  if (!on_types) {
    // The search button is the fallback when no quick filter is active; an active one takes its
    // place in the loop below.
    focus = filter_bar_->search_button();
    for (int i = 0; i < static_cast<int>(reports::kQuickFilterKeys.size()); ++i) {
      if (filter_bar_->quick_active(i)) focus = filter_bar_->quick_button(i);
    }
  }
  if (focus) focus->setFocus();
}

}  // namespace pos
