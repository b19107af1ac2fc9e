#include "app/pos_app.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <iostream>
#include <limits>

#include "app/service_hooks.h"
#include "app/splash_screen.h"
#include "app/sync_bar_state.h"
#include "cloud/cloud_sync_manager.h"
#include "cloud_ui/api_key_dialog.h"
#include "core/db.h"
#include "core/product_search.h"
#include "core/schema.h"
#include "core/text.h"
#include "core/translator.h"
#include "ui/background_job.h"
#include "ui/colors.h"

namespace pos::app {

namespace {

struct LoadingStep {
  const char* key;
  double progress;
};

constexpr LoadingStep kLoadingSteps[] = {
    {"splash_step_sales", 0.15},   {"splash_step_inventory", 0.3}, {"splash_step_customers", 0.45},
    {"splash_step_products", 0.6}, {"splash_step_reports", 0.75},  {"splash_step_settings", 0.85},
    {"splash_step_ui", 0.95},
};
constexpr int kLoadingStepCount = 7;

}  // namespace

POSApp::POSApp(const UserData& user_data) : POSApp(user_data, Options{}) {}

POSApp::POSApp(const UserData& user_data, Options options)
    : QMainWindow(nullptr), user_data_(user_data), options_(std::move(options)) {
  if (options_.pages.empty()) options_.pages = default_page_specs();
  self_ = this;
  sync_state_ = std::make_shared<SyncBarState>();
  sync_state_->window = this;

  setWindowTitle(QStringLiteral("dorvane_Core"));
  resize(1300, 850);
  QSize screen(1920, 1080);
  if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
  setMinimumSize(std::min(1024, screen.width()), std::min(700, screen.height()));
  central_ = new QWidget(this);
  central_->setObjectName(QStringLiteral("pos_root"));
  central_->setStyleSheet(QStringLiteral("QWidget#pos_root { background: %1; }")
                              .arg(resolve_color({"#f8f9fa", "#1a1a1a"})));
  root_layout_ = new QVBoxLayout(central_);
  root_layout_->setContentsMargins(0, 0, 0, 0);
  root_layout_->setSpacing(0);
  setCentralWidget(central_);

  _load_nav_icons();
  // Also run before the login; a current database is left unchanged.
  init_db();
  session_.open(user_data_.id > 0 ? std::optional<qint64>(user_data_.id) : std::nullopt);
  init_cloud_sync();
  hide();

  resize_timer_ = new QTimer(this);
  resize_timer_->setSingleShot(true);
  resize_timer_->setInterval(120);
  connect(resize_timer_, &QTimer::timeout, this, &POSApp::_apply_responsive_widths);

  show_loading_screen();
}

POSApp::~POSApp() {
  if (sync_state_) sync_state_->bar_exists = false;
  splash_.reset();
}

CloudSyncManager* POSApp::cloud_manager() const { return cloud_manager_; }

void POSApp::init_cloud_sync() {
  auto* manager = new CloudSyncManager(this);
  manager->set_root(this);
  manager->set_user(user_data());
  cloud_ui::install_api_key_dialog(manager, this);
  cloud_manager_ = manager;
  manager->load_settings();
  // The callbacks hold the bar's shared state, never the window itself, so a line logged by a
  // worker after the window is gone finds nothing to touch.
  std::shared_ptr<SyncBarState> state = sync_state_;
  manager->set_log_callback(this, [state](const QString& message) { state->notify(message); });
  manager->set_countdown_callback([state](const QString& text) { state->countdown(text); });
  manager->start_auto_sync_on_startup();
  if (const auto& start = topup_polling_hooks().start) start();
}

void POSApp::show_loading_screen() {
  splash_ = std::make_unique<SplashScreen>(this);
  if (QWidget* root = splash_->root()) {
    root->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    root->show();
  }
  update_loading_progress(0);
}

void POSApp::update_loading_progress(int step) {
  if (step < kLoadingStepCount) {
    if (splash_) splash_->update_status(_(kLoadingSteps[step].key), kLoadingSteps[step].progress);
    _safe_after(options_.loading_step_ms, [this, step] { update_loading_progress(step + 1); });
    return;
  }
  if (splash_) splash_->update_status(_("splash_step_done"), 1.0);
  _safe_after(options_.loading_done_ms, [this] { finish_loading(); });
}

void POSApp::finish_loading() {
  if (!splash_) return;
  splash_.reset();
  show();
  repaint();
  try {
    setWindowState(windowState() | Qt::WindowMaximized);
  } catch (...) {
  }
  QTimer::singleShot(150, this, [this] { _ensure_maximized(); });
  load_main_interface();
  start_search_ranking();
}

void POSApp::start_search_ranking() {
  if (search_ranking_job_) return;
  search_ranking_job_ =
      std::make_unique<LatestJob>(this, QStringLiteral("Product Search Ranking Error: "));
  std::function<bool(db::Connection&)> rank = options_.rank_product_search;
  if (!rank) rank = rank_product_search_if_due;
  // The job prints its own failure; nothing waits on its result.
  search_ranking_job_->start<bool>(
      [rank](JobControl& control) {
        if (control.cancelled()) return false;
        auto conn = control.connect();
        return rank(conn);
      },
      [](bool) {});
}

void POSApp::_ensure_maximized() {
  try {
    QScreen* s = screen();
    if (!s) return;
    // Without a window manager the state reads maximised although nothing changed the size.
    const QRect available = s->availableGeometry();
    if (isMaximized() && width() >= available.width() - 16 && height() >= available.height() - 80) {
      return;
    }
    setGeometry(s->availableGeometry());
  } catch (...) {
  }
}

void POSApp::load_main_interface() {
  create_layout();
  // The first page is the first one this employee may open, not always the sales page.
  show_first_page();
  start_debt_notification_timer();
  emit interface_loaded();
}

std::optional<SafeAfterJob> POSApp::_safe_after(int delay_ms, std::function<void()> callback) {
  return pos::_safe_after(self_, delay_ms, std::move(callback));
}

void POSApp::end_current_session() { session_.end(); }

void POSApp::on_app_close() {
  if (closing_done_) return;
  closing_done_ = true;
  end_current_session();
  if (cloud_manager_) cloud_manager_->handle_app_closing();
  if (const auto& stop = topup_polling_hooks().stop) stop();
}

void POSApp::logout() {
  end_current_session();
  // The next login builds a new window with its own manager; this one's loops stop now.
  if (cloud_manager_) cloud_manager_->stop();
  closing_done_ = true;
  emit logout_requested();
}

void POSApp::closeEvent(QCloseEvent* event) {
  on_app_close();
  event->accept();
}

void POSApp::_update_resource_usage() {
  // Each layout build starts one refresh chain; the chain of an older layout stops.
  run_resource_refresh(layout_generation_);
}

void POSApp::run_resource_refresh(int generation) {
  if (generation != layout_generation_ || !resource_usage_label_) return;
  try {
    const auto cpu = cpu_meter_.read_percent();
    const auto memory = platform::memory_percent();
    if (cpu && memory) resource_usage_label_->setText(resource_usage_text(*cpu, *memory));
  } catch (...) {
  }
  _safe_after(2000, [this, generation] { run_resource_refresh(generation); });
}

void POSApp::start_debt_notification_timer() {
  debt_notification_job_.reset();
  debt_notification_popup_ = nullptr;
  _check_due_debt_notification();
}

void POSApp::restart_debt_notification_timer() {
  if (debt_notification_job_) {
    cancel_safe_after(*debt_notification_job_);
    debt_notification_job_.reset();
  }
  _check_due_debt_notification();
}

void POSApp::_check_due_debt_notification() {
  const bool enabled = get_setting("debt_notifications_enabled", "1") != QLatin1String("0");
  const auto minutes = parse_int(get_setting("debt_notification_interval", "60"));
  // Below one minute the checks would run back to back; such values are never offered.
  const qint64 interval = minutes && *minutes >= 1 && *minutes <= 1440 * 365 ? *minutes : 60;
  if (enabled) {
    try {
      const ReminderHooks& hooks = reminder_hooks();
      if (hooks.build_notification_lines) {
        const auto lines = hooks.build_notification_lines();
        if (!lines.empty() && hooks.show_popup) {
          if (debt_notification_popup_) delete debt_notification_popup_.data();
          debt_notification_popup_ = hooks.show_popup(this, lines);
        }
      }
    } catch (const std::exception& e) {
      std::cerr << "Debt notification error: " << e.what() << std::endl;
    }
  }
  const qint64 delay_ms = interval * 60 * 1000;
  debt_notification_job_ =
      _safe_after(static_cast<int>(std::min<qint64>(delay_ms, std::numeric_limits<int>::max())),
                  [this] { _check_due_debt_notification(); });
}

}  // namespace pos::app
