#pragma once
// The program's main window: the loading screen, the sidebar of the pages the employee may
// open, the content area with its page cache, the sync bar, the session row and the timers.

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/logic/navigation.h"
#include "app/logic/session_row.h"
#include "app/page_spec.h"
#include "core/safe_after.h"
#include "core/user.h"
#include "platform/logic/system_figures.h"

namespace pos {
class CloudSyncManager;
class LatestJob;
namespace db {
class Connection;
}
}  // namespace pos

namespace pos::app {

class SplashScreen;
struct SyncBarState;

class POSApp : public QMainWindow {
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

  // Loading.
  void init_cloud_sync();
  void show_loading_screen();
  void update_loading_progress(int step = 0);
  void finish_loading();
  void load_main_interface();
  SplashScreen* splash() const { return splash_.get(); }

  // Layout.
  void create_layout();
  void set_active_btn(const QString& clicked_btn_text);
  int _compute_sidebar_width(int window_width) const;
  QWidget* sidebar() const { return sidebar_; }
  QWidget* main_view() const { return main_view_; }
  QLabel* resource_usage_label() const { return resource_usage_label_; }
  QPushButton* logout_btn() const { return logout_btn_; }
  QList<QPushButton*> nav_buttons() const;
  std::optional<int> sidebar_content_width() const { return sidebar_content_width_; }

  // Pages. Each returns false when the page was not shown (not offered to this employee).
  bool show_page(const QString& label_key);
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
  // The first entry of the sidebar; false when the employee may open none.
  bool show_first_page();
  void clear_view();
  void refresh_all();
  void refresh_ui();
  void refresh_logs_tab();
  QWidget* tab() const { return tab_; }
  QString tab_key() const { return tab_ ? tab_key_ : QString(); }
  QWidget* cached_page(const QString& cache_key) const;
  // The caller-facing refresh callback handed to the pages.
  std::function<void()> refresh_callback();

  // Responsive widths.
  void _apply_responsive_widths();

  // Sync bar.
  void create_sync_bar();
  void update_sync_notification(const QString& message);
  void update_sync_countdown(const QString& text);
  void toggle_sync_bar();
  void load_initial_sync_logs();
  void show_full_sync_log();
  // Widget updates of the bar; user-interface thread only.
  void _update_sync_bar_ui();
  void _update_sync_countdown_ui(const QString& text);
  QFrame* sync_bar() const { return sync_bar_; }
  QLabel* sync_log_label() const { return sync_log_label_; }
  QLabel* sync_countdown_label() const { return sync_countdown_label_; }
  QPushButton* close_sync_btn() const { return close_sync_btn_; }

  // Session, timers, shutdown.
  void end_current_session();
  void on_app_close();
  void logout();
  std::optional<SafeAfterJob> _safe_after(int delay_ms, std::function<void()> callback);
  void _update_resource_usage();
  void start_debt_notification_timer();
  void restart_debt_notification_timer();
  void _check_due_debt_notification();
  QWidget* debt_notification_popup() const { return debt_notification_popup_; }

 signals:
  // The loading screen is gone and the first page is on screen.
  void interface_loaded();
  // The logout button was pressed; the session is already closed.
  void logout_requested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _ensure_maximized();
  void _on_root_configure();
  void _load_nav_icons();
  void build_sidebar(const std::vector<NavEntry>& menu_items, bool ltr);
  const PageSpec* find_page(const QString& label_key) const;
  void place_page(QWidget* page);
  void run_resource_refresh(int generation);
  // The products' search index re-ranked off this thread: at a large shop it takes seconds.
  void start_search_ranking();

  UserData user_data_;
  Options options_;
  QPointer<QObject> self_;
  SessionRow session_;
  QPointer<CloudSyncManager> cloud_manager_;
  std::unique_ptr<SplashScreen> splash_;
  QHash<QString, QIcon> nav_icons_;
  QTimer* resize_timer_ = nullptr;
  bool closing_done_ = false;

  QWidget* central_ = nullptr;
  QVBoxLayout* root_layout_ = nullptr;
  QPointer<QWidget> body_;
  QPointer<QFrame> sidebar_;
  QPointer<QFrame> main_view_;
  QVBoxLayout* main_view_layout_ = nullptr;
  QList<QPointer<QPushButton>> nav_buttons_;
  QPointer<QLabel> logo_label_;
  QPointer<QLabel> resource_usage_label_;
  QPointer<QPushButton> logout_btn_;
  std::optional<int> sidebar_content_width_;
  int layout_generation_ = 0;

  QPointer<QWidget> tab_;
  QString tab_key_;
  QHash<QString, QPointer<QWidget>> tab_cache_;

  QPointer<QFrame> sync_bar_;
  QPointer<QWidget> sync_content_;
  QPointer<QPushButton> close_sync_btn_;
  QPointer<QLabel> sync_countdown_label_;
  QPointer<QLabel> sync_log_label_;
  std::shared_ptr<SyncBarState> sync_state_;

  platform::CpuUsageMeter cpu_meter_;
  std::optional<SafeAfterJob> debt_notification_job_;
  QPointer<QWidget> debt_notification_popup_;
  std::unique_ptr<LatestJob> search_ranking_job_;
};

}  // namespace pos::app
