#pragma once
// The reports screen: header, the eight report tabs, and one content area every report draws
// into. It opens on the dashboard, whose figures load in the background with progress and
// Cancel; the report date filter is shared by every tab.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/user.h"
#include "reports/grouped_report_host.h"
#include "reports/logic/dashboard_data.h"
#include "reports/logic/report_export.h"
#include "reports/logic/report_period.h"
#include "reports/report_tab_bar.h"
#include "reports/stat_icons.h"
#include "ui/background_job.h"
#include "ui/live_scaling.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace pos {

namespace reports {
class DashboardCards;
class DashboardFilterBar;
class GroupedReportsPage;
class LoadingPanel;
class ReturnsPage;
class TypedReportPage;
class ZakatPage;
}  // namespace reports

class SalesHistoryTab : public QWidget, public LiveScalingMixin {
  Q_OBJECT

 public:
  // Builds the page for the employee and opens the dashboard.
  SalesHistoryTab(QWidget* parent, const UserData& user);
  ~SalesHistoryTab() override;

  // The report date filter and the chosen sub-reports, shared by every tab.
  const reports::ReportFilter& filter() const { return filter_; }
  QString report_type() const { return report_type_; }
  QString purchase_report_type() const { return purchase_report_type_; }
  bool is_ltr() const { return is_ltr_; }

  // Every tab whose label contains `text` looks active.
  void set_active(const QString& text);
  // Destroys everything inside the content area.
  void clear_content();

  // The dashboard tab: marks it, shows the loading panel and loads the figures of the period.
  void show_dashboard();
  // A quick period, by its key.
  void set_active_filter(const QString& key);
  // The typed days: each must be empty or a real "YYYY-MM-DD" day.
  void apply_custom_filter();
  // Stops the dashboard load; the period bar stays so another period can be chosen.
  void cancel_load();

  // The sales and the purchases pages: the chosen sub-report of the period, read in the
  // background; sub-report and period stay chosen across visits.
  void show_sales_reports();
  void show_purchases_report();
  // Which sub-report a page shows; the page is drawn again.
  void set_report_type(const QString& value);
  void set_purchase_report_type(const QString& value);
  // The rows shown, with title and period, to a file the user names.
  void export_report(reports::ExportFormat format);
  // The zakat figures of all time, then the page with its cash what-if.
  void show_zakat_report();
  // Every return, newest first.
  void show_returns();
  // Profit, staff figures and stock value: the chosen type (kept across visits) in a grouped
  // panel, read in the background.
  void show_profits_report();
  void show_cashier_reports();
  void show_inventory_reports();
  void set_profit_report_type(const QString& value);
  void set_cashier_report_type(const QString& value);
  void set_inventory_report_type(const QString& value);
  QString profit_report_type() const { return profit_report_type_; }
  QString cashier_report_type() const { return cashier_report_type_; }
  QString inventory_report_type() const { return inventory_report_type_; }

  // For tests.
  QWidget* content_view() const { return content_view_; }
  reports::ReportTabBar* tab_bar() const { return tab_bar_; }
  reports::DashboardFilterBar* filter_bar() const;
  reports::DashboardCards* cards() const;
  reports::LoadingPanel* loading_panel() const;
  bool dashboard_loading() const { return load_job_.running(); }
  // The grouped panels of every report page, `tree` (the newest panel's table) among them.
  reports::GroupedReportHost& grouped() { return grouped_; }
  reports::GroupedReportsPage* report_page() const;
  reports::TypedReportPage* typed_page() const;
  reports::ZakatPage* zakat_page() const;
  reports::ReturnsPage* returns_page() const;
  bool page_loading() const { return zakat_job_.running() || returns_job_.running(); }
  reports::StatIconCache& stat_icons() { return stat_icons_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The card icon of (kind, colour, size), drawn once per page.
  QPixmap _generate_stat_icon(const QString& kind, const QString& color, int size = 32);
  void create_layout();
  void open_tab(int index);
  // The zakat and returns pages: marks the tab and shows the loading panel.
  reports::LoadingPanel* start_page(int tab_index, const QString& loading_text);
  void show_page_cancelled();
  // The profit, staff and inventory pages share one drawing.
  void show_typed_page(int tab_index);
  void focus_typed_page();
  void show_refusal();
  bool allowed() const;
  void _render_dashboard_ui(const reports::DashboardData& data);
  // The scrolling page with the period bar on top; the caller adds below it.
  QVBoxLayout* dashboard_page();
  void show_cancelled();
  // Draws the current tab again, e.g. for another period.
  void reload_tab();
  void show_grouped_page(int tab_index);
  void leave_tab();
  void add_centred_label(const QString& text, int point_size, bool bold);
  reports::RegisterScale scale_registrar();

  UserData user_;
  reports::ReportFilter filter_;
  QString report_type_ = QStringLiteral("invoices");
  QString purchase_report_type_ = QStringLiteral("purchase_supplier");
  QString profit_report_type_ = QStringLiteral("customer");
  QString cashier_report_type_ = QStringLiteral("sales");
  QString inventory_report_type_ = QStringLiteral("purchase");
  bool is_ltr_ = true;
  int active_tab_ = -1;

  reports::ReportTabBar* tab_bar_ = nullptr;
  QWidget* content_view_ = nullptr;
  QVBoxLayout* content_layout_ = nullptr;
  QPointer<reports::DashboardFilterBar> filter_bar_;
  QPointer<reports::DashboardCards> cards_;
  QPointer<reports::LoadingPanel> loading_;
  reports::StatIconCache stat_icons_;
  LatestJob load_job_;
  reports::GroupedReportHost grouped_;
  QPointer<reports::GroupedReportsPage> report_page_;
  QPointer<reports::TypedReportPage> typed_page_;
  QPointer<reports::ZakatPage> zakat_page_;
  QPointer<reports::ReturnsPage> returns_page_;
  // The zakat and returns reads; a newer one (or leaving the tab) drops the older.
  LatestJob zakat_job_;
  LatestJob returns_job_;
  bool focus_sub_report_ = false;
};

}  // namespace pos
