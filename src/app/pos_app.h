#pragma once
// The program's main window, a shell: it shows the loading screen, then composes the sidebar,
// the sync bar, the page host and the session timers, and keeps the employee's session.

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/logic/session_row.h"
#include "app/page_spec.h"
#include "core/log_text.h"
#include "core/safe_after.h"
#include "core/user.h"
#include "ui/direct_sync_host.h"

class QTimer;
class QVBoxLayout;

namespace pos {
class CloudSyncManager;
class LatestJob;
namespace cloud {
class PushLauncher;
}
namespace db {
class Connection;
}
}  // namespace pos

namespace pos::app {

class AppSidebar;
class PageHost;
class SessionTimers;
class SplashScreen;
class SyncBar;
struct SyncBarState;

class POSApp : public QMainWindow, public DirectSyncHost {
  Q_OBJECT

 public:
  struct Options {
    // The loading screen's fixed steps: seven of `loading_step_ms`, then `loading_done_ms`.
    int loading_step_ms = 500;
    int loading_done_ms = 600;
    std::vector<PageSpec> pages;  // empty: default_page_specs()
    // Run in the background once the window is up; empty: rank_product_search_if_due.
    std::function<bool(db::Connection&)> rank_product_search;
  };

  explicit POSApp(const UserData& user_data);
  POSApp(const UserData& user_data, Options options);
  ~POSApp() override;

  const UserData& user_data() const { return user_data_; }
  CloudSyncManager* cloud_manager() const;
  std::optional<qint64> current_session_id() const { return session_.id(); }
  bool session_ended() const { return session_.ended(); }

  // The loading screen, until finish_loading builds the interface.
  void finish_loading();
  SplashScreen* splash() const { return splash_.get(); }

  // Pages. False when the page was not shown (not offered to this employee).
  bool show_page(const QString& label_key);
  // The first entry of the sidebar; false when the employee may open none.
  bool show_first_page();
  QWidget* tab() const;
  QString tab_key() const;
  QWidget* cached_page(const QString& cache_key) const;
  void refresh_all();
  // Builds the whole layout again (language or appearance changed) and shows the settings.
  void refresh_ui();
  void refresh_logs_tab();
  // The caller-facing refresh callback handed to the pages.
  std::function<void()> refresh_callback();
  void restart_debt_notification_timer();

  // Sync-bar lines and countdown from any thread.
  void update_sync_notification(const LogText& line);
  void update_sync_countdown(const QString& text);

  // Session and shutdown. The window owns all its session opens (pages, cards, dialogs, timers,
  // the cloud manager's threads): closing it, a logout or its destruction ends the session, and
  // destroying it ends all the rest.
  void end_current_session();
  void on_app_close();
  void logout();

  // The composed parts; null before the interface is built (the sync bar also when off).
  AppSidebar* sidebar() const;
  SyncBar* sync_bar() const;
  PageHost* page_host() const;
  SessionTimers* session_timers() const { return timers_; }

  // The pages' way to the cloud manager (each returns at once; the work runs on its threads).
  void trigger_direct_sync() override;
  void push_pending_expenses() override;
  void push_pending_purchase_receipts() override;
  void push_pending_wage_employees() override;
  void push_pending_wage_transactions() override;
  void push_pending_recipes() override;
  void push_pending_customer_payments() override;
  void push_pending_supplier_payments() override;
  void push_purchase_deletions() override;
  void push_purchase_edits() override;
  void delete_wage_employee_remote(const QString& remote_id) override;
  bool sync_products(std::function<void()> complete) override;
  std::function<bool()> category_pull() override;

 signals:
  // The loading screen is gone and the first page is on screen.
  void interface_loaded();
  // The logout button was pressed; the session is already closed.
  void logout_requested();
  // The window was closed; the session is already closed.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void init_cloud_sync();
  // The one end of the session, whichever way it ends; `report_closing` tells the service that
  // the program closes. Runs once.
  void _close_session(bool report_closing);
  void show_loading_screen();
  void update_loading_progress(int step = 0);
  void load_main_interface();
  void create_layout();
  void create_sync_bar();
  void set_active_btn(const QString& clicked_btn_text);
  int _compute_sidebar_width(int window_width) const;
  void _apply_responsive_widths();
  // The title bar and borders around the window's inside: its own once it is on screen and
  // decorated, else room for the ones a window manager adds.
  QMargins frame_margins() const;
  // Moves and shrinks a window no longer maximised until its frame lies on its screen's free
  // area; a frame already there stays.
  void keep_frame_on_screen();
  void _on_root_configure();
  void clear_view();
  const PageSpec* find_page(const QString& label_key) const;
  std::optional<SafeAfterJob> _safe_after(int delay_ms, std::function<void()> callback);
  // The products' search index re-ranked off this thread: at a large shop it takes seconds.
  void start_search_ranking();

  bool show_sales() { return show_page("sales"); }
  bool show_products() { return show_page("products"); }
  bool show_inventory() { return show_page("inventory"); }
  bool show_customers() { return show_page("customers"); }
  bool show_purchases() { return show_page("suppliers"); }
  bool show_web_orders() { return show_page("web_orders_nav"); }
  bool show_expenses() { return show_page("expenses"); }
  bool show_manufacturing() { return show_page("manufacturing"); }
  bool show_reports() { return show_page("reports"); }
  bool show_logs() { return show_page("activity_log_nav"); }
  bool show_users() { return show_page("users"); }
  bool show_settings() { return show_page("settings"); }

  UserData user_data_;
  Options options_;
  QPointer<QObject> self_;
  SessionRow session_;
  QPointer<CloudSyncManager> cloud_manager_;
  std::unique_ptr<cloud::PushLauncher> pushes_;
  std::unique_ptr<SplashScreen> splash_;
  QHash<QString, QIcon> nav_icons_;
  QTimer* resize_timer_ = nullptr;
  bool closing_done_ = false;

  QWidget* central_ = nullptr;
  QVBoxLayout* root_layout_ = nullptr;
  QPointer<QWidget> body_;
  QPointer<AppSidebar> sidebar_;
  QPointer<SyncBar> sync_bar_;
  QPointer<PageHost> pages_;
  SessionTimers* timers_ = nullptr;
  std::shared_ptr<SyncBarState> sync_state_;
  std::unique_ptr<LatestJob> search_ranking_job_;
};

}  // namespace pos::app
