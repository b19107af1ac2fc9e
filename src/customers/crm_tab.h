#pragma once
// The customers screen: a bar with the Customers and Sales Log sub-tabs over a container that
// holds exactly one of the two views, built afresh at each switch.

#include <QFrame>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/user.h"
#include "ui/live_scaling.h"

class QPushButton;
class QVBoxLayout;

namespace pos {

class CustomersView;
class SalesLogView;

// The two windows of one saved sale; each is left unset until it exists, and its button is
// hidden meanwhile.
struct SaleWindows {
  std::function<void(QWidget* parent, qint64 sale_id)> open_details;
  std::function<void(QWidget* parent, qint64 sale_id, const UserData& user,
                     std::function<void()> on_saved)>
      open_edit;
};

// The customer forms and statement; the same rule. Each gets `on_saved`, which reloads the
// customers list after a change.
struct CustomerWindows {
  std::function<void(QWidget* parent, std::function<void()> on_saved)> add;
  std::function<void(QWidget* parent, qint64 customer_id, std::function<void()> on_saved)> edit;
  std::function<void(QWidget* parent, qint64 customer_id, std::function<void()> on_saved)> details;
};

// Starts one full cloud cycle that calls `done` on the user-interface thread when it ends;
// false when no cycle started. Unset without a cloud connection.
using CloudRefresh = std::function<bool(std::function<void()> done)>;

// What the page reaches beyond itself.
struct CrmServices {
  CloudRefresh cloud_refresh = {};
  SaleWindows sale_windows = {};
  CustomerWindows customer_windows = {};
};

class CRMTab : public QFrame, public LiveScalingMixin {
  Q_OBJECT

 public:
  // An empty employee record stands for the unnamed employee ("موظف", "unknown").
  CRMTab(QWidget* parent, const UserData& user_data = {}, CrmServices services = {});

  void show_customers_view();
  void show_sales_log_view();
  void refresh_customers_from_cloud();
  // Reload the view on screen when it is that one; nothing otherwise.
  void load_customers();
  void load_sales_log();
  void open_sale_details(qint64 sale_id);
  void open_edit_sale(qint64 sale_id);

  void show_edit(qint64 customer_id);
  void show_details(qint64 customer_id);
  void add_customer_window();

  const UserData& user_data() const { return user_data_; }
  bool is_ltr() const { return is_ltr_; }
  // The key of the sales log's quick period, kept while the other view is shown.
  QString sales_log_filter() const { return sales_log_filter_; }
  // The view on screen, or null. Out of line: the pointer conversion needs the full types.
  CustomersView* customers_view() const;
  SalesLogView* sales_log_view() const;
  QPushButton* customers_tab_btn() const { return customers_tab_btn_; }
  QPushButton* sales_log_tab_btn() const { return sales_log_tab_btn_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void create_widgets();
  void _set_active_subtab(QPushButton* active_btn);
  void _clear_view_container();
  void build_customers_view();
  void build_sales_log_view();
  void restore_refresh_button();
  // Reloads the customers list while the page exists.
  std::function<void()> customers_reloader();

  UserData user_data_;
  bool is_ltr_;
  CrmServices services_;
  QString sales_log_filter_;
  QPushButton* customers_tab_btn_ = nullptr;
  QPushButton* sales_log_tab_btn_ = nullptr;
  QWidget* view_container_ = nullptr;
  QVBoxLayout* view_layout_ = nullptr;
  QPointer<CustomersView> customers_view_;
  QPointer<SalesLogView> sales_log_view_;
};

}  // namespace pos
