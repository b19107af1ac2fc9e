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

// Starts one full cloud cycle that calls `done` on the user-interface thread when it ends;
// false when no cycle started. Unset without a cloud connection.
using CloudRefresh = std::function<bool(std::function<void()> done)>;

class CRMTab : public QFrame, public LiveScalingMixin {
  Q_OBJECT

 public:
  // An empty employee record stands for the unnamed employee ("موظف", "unknown").
  CRMTab(QWidget* parent, const UserData& user_data = {}, CloudRefresh cloud_refresh = {},
         SaleWindows sale_windows = {});

  void show_customers_view();
  void show_sales_log_view();
  void refresh_customers_from_cloud();
  // Reload the view on screen when it is that one; nothing otherwise.
  void load_customers();
  void load_sales_log();
  void open_sale_details(qint64 sale_id);
  void open_edit_sale(qint64 sale_id);

  // The customer windows: asked for through the signals below.
  void show_edit(qint64 customer_id) { emit edit_customer_requested(customer_id); }
  void show_details(qint64 customer_id) { emit customer_details_requested(customer_id); }
  void add_customer_window() { emit add_customer_requested(); }

  const UserData& user_data() const { return user_data_; }
  bool is_ltr() const { return is_ltr_; }
  QString sales_log_filter() const { return sales_log_filter_; }
  // The view on screen, or null. Out of line: the pointer conversion needs the full types.
  CustomersView* customers_view() const;
  SalesLogView* sales_log_view() const;
  QPushButton* customers_tab_btn() const { return customers_tab_btn_; }
  QPushButton* sales_log_tab_btn() const { return sales_log_tab_btn_; }

 signals:
  void edit_customer_requested(qint64 customer_id);
  void customer_details_requested(qint64 customer_id);
  void add_customer_requested();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void create_widgets();
  void _set_active_subtab(QPushButton* active_btn);
  void _clear_view_container();
  void register_scale(QWidget* widget, std::optional<int> height, std::optional<int> width,
                      std::optional<int> font_size, bool bold);
  void restore_refresh_button();

  UserData user_data_;
  bool is_ltr_;
  CloudRefresh cloud_refresh_;
  SaleWindows sale_windows_;
  QString sales_log_filter_;
  QPushButton* customers_tab_btn_ = nullptr;
  QPushButton* sales_log_tab_btn_ = nullptr;
  QWidget* view_container_ = nullptr;
  QVBoxLayout* view_layout_ = nullptr;
  QPointer<CustomersView> customers_view_;
  QPointer<SalesLogView> sales_log_view_;
};

}  // namespace pos
