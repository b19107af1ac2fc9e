// Page switching: one page at a time in the content area; seven pages stay alive in the cache
// and come back as they were left, the others are built afresh each time.
#include <QApplication>
#include <QFrame>
#include <QVBoxLayout>

#include "app/app_sidebar.h"
#include "app/appearance.h"
#include "app/logic/navigation.h"
#include "app/page_host.h"
#include "app/pos_app.h"
#include "app/sync_bar.h"
#include "cloud/cloud_sync_manager.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "customers/crm_tab.h"
#include "customers/customer_windows.h"
#include "expenses/expenses_tab.h"
#include "inventory/inventory_tab.h"
#include "inventory/stock_table.h"
#include "manufacturing/manufacturing_tab.h"
#include "products/products_list_tab.h"
#include "products/products_table.h"
#include "reminders/logs_tab.h"
#include "reports/sales_history_tab.h"
#include "sales/sale_windows.h"
#include "sales/sales_tab.h"
// The page's header keeps guarded pointers to its dialogs, which need their full types.
#include "security/employee_dialog.h"
#include "security/employee_stats_dialog.h"
#include "security/employees_tab.h"
#include "settings/settings_tab.h"
#include "suppliers/suppliers_tab.h"
#include "web_orders/web_orders_tab.h"

namespace pos::app {

namespace {

// A page's keys; default_page_specs gives it its screen.
PageSpec page_entry(const QString& label_key, const QString& cache_key) {
  PageSpec spec;
  spec.label_key = label_key;
  spec.cache_key = cache_key;
  return spec;
}

// Kept in the cache; shown again it opens its dashboard with the period chosen before.
PageSpec reports_page() {
  PageSpec spec;
  spec.label_key = QStringLiteral("reports");
  spec.cache_key = QStringLiteral("reports");
  spec.build = [](POSApp& app, QWidget* parent) -> QWidget* {
    return new SalesHistoryTab(parent, app.user_data());
  };
  spec.show_again = [](QWidget* page) {
    if (auto* tab = qobject_cast<SalesHistoryTab*>(page)) tab->show_dashboard();
  };
  return spec;
}

}  // namespace

std::vector<PageSpec> default_page_specs() {
  std::vector<PageSpec> specs = {
      page_entry("sales", "sales"),
      page_entry("products", "products"),
      page_entry("inventory", "inventory"),
      page_entry("customers", "customers"),
      // The suppliers entry keeps its page under "purchases".
      page_entry("suppliers", "purchases"),
      page_entry("web_orders_nav", ""),
      page_entry("expenses", ""),
      page_entry("manufacturing", ""),
      reports_page(),
      page_entry("activity_log_nav", "logs"),
      page_entry("users", ""),
      page_entry("settings", ""),
  };
  for (auto& spec : specs) {
    if (spec.label_key == QLatin1String("activity_log_nav")) {
      spec.build = [](POSApp&, QWidget* parent) -> QWidget* {
        return new reminders::LogsTab(parent);
      };
      spec.refresh = [](QWidget* page) {
        if (auto* logs = qobject_cast<reminders::LogsTab*>(page)) logs->load_data();
      };
      // Every write elsewhere logs a line: shown again, the log reads them.
      spec.show_again = spec.refresh;
    } else if (spec.label_key == QLatin1String("manufacturing")) {
      // Never cached: every visit builds the page afresh, on the production orders.
      spec.build = [](POSApp& app, QWidget* parent) -> QWidget* {
        return new manufacturing::ManufacturingTab(parent, app.refresh_callback(), app.user_data());
      };
    } else if (spec.label_key == QLatin1String("expenses")) {
      // Never cached: every visit builds the page afresh, on the expenses sub-tab.
      spec.build = [](POSApp& app, QWidget* parent) -> QWidget* {
        return new expenses::ExpensesTab(parent, app.user_data());
      };
    } else if (spec.label_key == QLatin1String("inventory")) {
      // Cached: shown again with the purchase being entered as it was left, and the stock as
      // sales and corrections elsewhere have left it.
      spec.build = [](POSApp& app, QWidget* parent) -> QWidget* {
        return new inventory::InventoryTab(parent, app.refresh_callback(), app.user_data(),
                                           app.cloud_manager());
      };
      spec.show_again = [](QWidget* page) {
        auto* tab = qobject_cast<inventory::InventoryTab*>(page);
        if (tab && tab->stock_table()) tab->stock_table()->refresh_inventory_table();
      };
    } else if (spec.label_key == QLatin1String("suppliers")) {
      // Cached under "purchases": shown again with its search as it was left, and the debts and
      // log read again, as purchases and payments are also made on other pages.
      spec.show_again = [](QWidget* page) {
        if (auto* tab = qobject_cast<suppliers::SuppliersTab*>(page)) {
          tab->refresh_history_view();
          tab->update_total_debt();
        }
      };
      spec.build = [](POSApp& app, QWidget* parent) -> QWidget* {
        QPointer<CloudSyncManager> cloud = app.cloud_manager();
        suppliers::CloudRefresh refresh;
        if (cloud) {
          refresh = [cloud](std::function<void()> done) {
            return cloud && cloud->sync_products(std::move(done));
          };
        }
        return new suppliers::SuppliersTab(parent, app.user_data(), refresh);
      };
    } else if (spec.label_key == QLatin1String("web_orders_nav")) {
      // Never cached: every visit fetches the orders afresh; a refresh fetches again.
      spec.build = [](POSApp& app, QWidget* parent) -> QWidget* {
        return new web_orders::WebOrdersTab(parent, app.user_data(), app.cloud_manager());
      };
      spec.refresh = [](QWidget* page) {
        if (auto* tab = qobject_cast<web_orders::WebOrdersTab*>(page)) tab->refresh_data();
      };
    } else if (spec.label_key == QLatin1String("users")) {
      spec.build = [](POSApp& app, QWidget* parent) -> QWidget* {
        return new EmployeesTab(parent, app.user_data());
      };
    } else if (spec.label_key == QLatin1String("settings")) {
      spec.build = [](POSApp& app, QWidget* parent) -> QWidget* {
        QPointer<POSApp> window(&app);
        settings_ui::SettingsHost host;
        host.cloud_manager = app.cloud_manager();
        host.refresh_ui = [window] {
          if (window) window->refresh_ui();
        };
        host.restart_debt_notification_timer = [window] {
          if (window) window->restart_debt_notification_timer();
        };
        host.apply_appearance = [](const QString& mode) { apply_appearance(mode); };
        host.apply_grid_columns = [window] {
          if (!window) return;
          if (auto* sales = qobject_cast<SalesTab*>(window->cached_page(QStringLiteral("sales"))))
            sales->apply_grid_columns_setting();
        };
        return new settings_ui::SettingsTab(parent, app.user_data(), std::move(host));
      };
    } else if (spec.label_key == QLatin1String("products")) {
      // Cached; the refresh rebuilds the categories, then loads.
      spec.build = [](POSApp& app, QWidget* parent) -> QWidget* {
        return new products::ProductsListTab(parent, app.user_data(), app.cloud_manager());
      };
      spec.refresh = [](QWidget* page) {
        if (auto* tab = qobject_cast<products::ProductsListTab*>(page)) tab->refresh_all();
      };
      // Shown again, the list keeps its filters and reads the stock sales and purchases left.
      spec.show_again = [](QWidget* page) {
        auto* tab = qobject_cast<products::ProductsListTab*>(page);
        if (tab && tab->products_table()) tab->load_data(tab->products_table()->query());
      };
    } else if (spec.label_key == QLatin1String("customers")) {
      spec.build = [](POSApp& app, QWidget* parent) -> QWidget* {
        QPointer<CloudSyncManager> cloud = app.cloud_manager();
        CrmServices services;
        services.customer_windows = customer_record_windows(app.user_data());
        services.sale_windows.open_details = [](QWidget* parent, qint64 id) {
          new sales::InvoiceDetailsPopup(parent, id);
        };
        services.sale_windows.open_edit = [](QWidget* parent, qint64 id, const UserData& user,
                                             std::function<void()> on_saved) {
          sales::EditSalePopup::open(parent, id, user, std::move(on_saved));
        };
        if (cloud) {
          services.cloud_refresh = [cloud](std::function<void()> done) {
            return cloud && cloud->sync_products(std::move(done));
          };
        }
        return new CRMTab(parent, app.user_data(), services);
      };
      // Shown again from the cache: always back on its Customers view, rebuilt and reloaded.
      spec.show_again = [](QWidget* page) {
        if (auto* tab = qobject_cast<CRMTab*>(page)) tab->show_customers_view();
      };
      // On screen, the list reads the debts again (a payment the service refused owes again).
      spec.refresh = [](QWidget* page) {
        if (auto* tab = qobject_cast<CRMTab*>(page)) tab->load_customers();
      };
    } else if (spec.label_key == QLatin1String("sales")) {
      spec.build = [](POSApp& app, QWidget* parent) -> QWidget* {
        return new SalesTab(parent, app.refresh_callback(), app.user_data());
      };
      // Shown again from the cache: the grid may be out of date after work on other pages; a
      // failing refresh never keeps the page from showing.
      const auto refresh_view = [](QWidget* page) {
        if (auto* tab = qobject_cast<SalesTab*>(page)) {
          try {
            tab->refresh_current_view();
          } catch (...) {
          }
        }
      };
      spec.show_again = refresh_view;
      spec.adjust_width = [](QWidget* page, int window_width) {
        if (auto* tab = qobject_cast<SalesTab*>(page)) tab->adjust_cart_width(window_width);
      };
    }
  }
  return specs;
}

const PageSpec* POSApp::find_page(const QString& label_key) const {
  for (const auto& spec : options_.pages) {
    if (spec.label_key == label_key) return &spec;
  }
  return nullptr;
}

QWidget* POSApp::tab() const { return pages_ ? pages_->tab() : nullptr; }

QString POSApp::tab_key() const { return pages_ ? pages_->tab_key() : QString(); }

QWidget* POSApp::cached_page(const QString& cache_key) const {
  return pages_ ? pages_->cached_page(cache_key) : nullptr;
}

std::function<void()> POSApp::refresh_callback() {
  QPointer<POSApp> self(this);
  return [self] {
    if (self) self->refresh_all();
  };
}

bool POSApp::show_page(const QString& label_key) {
  const PageSpec* spec = find_page(label_key);
  if (!spec || !pages_) return false;
  // The page is checked here, not only by the sidebar: shortcuts and callers reach it too.
  if (!may_open(user_data_, label_key, is_plugin_enabled("web_orders"))) return false;
  set_active_btn(_(label_key));
  return pages_->show(*spec, label_key);
}

bool POSApp::show_first_page() {
  const auto entries = visible_entries(user_data_, is_plugin_enabled("web_orders"));
  for (const auto& entry : entries) {
    if (show_page(entry.label_key)) return true;
  }
  return false;
}

void POSApp::clear_view() {
  if (pages_) pages_->clear_view();
}

void POSApp::refresh_all() {
  QWidget* page = tab();
  if (!page) return;
  const PageSpec* spec = find_page(tab_key());
  if (spec && spec->refresh) spec->refresh(page);
}

void POSApp::refresh_logs_tab() {
  if (tab_key() != QLatin1String("activity_log_nav")) return;
  refresh_all();
}

void POSApp::refresh_ui() {
  // Everything built into the old layout goes, the calling page included, once its handler
  // has returned.
  for (QWidget* old : {static_cast<QWidget*>(sync_bar_.data()), body_.data()}) {
    if (!old) continue;
    root_layout_->removeWidget(old);
    old->hide();
    old->deleteLater();
  }
  sidebar_ = nullptr;
  pages_ = nullptr;
  sync_bar_ = nullptr;
  body_ = nullptr;
  create_layout();
  if (!show_settings()) show_first_page();
}

}  // namespace pos::app
