#include "app/pos_app.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "app/app_sidebar.h"
#include "app/page_host.h"
#include "app/service_hooks.h"
#include "app/session_timers.h"
#include "app/splash_screen.h"
#include "app/sync_bar.h"
#include "app/sync_bar_state.h"
#include "cloud/cloud_sync_manager.h"
#include "cloud/push_launcher.h"
#include "cloud_ui/api_key_dialog.h"
#include "core/clock.h"
#include "core/db.h"
#include "core/plugins.h"
#include "core/product_search.h"
#include "core/schema.h"
#include "core/translator.h"
#include "suppliers/logic/supplier_ledger.h"
#include "ui/background_job.h"
#include "ui/colors.h"
#include "ui/logic/window_fit.h"
#include "ui/themed_style.h"
#include "ui/window_fit.h"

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

  setWindowTitle(QStringLiteral("dorvane_Core"));
  QSize screen(1920, 1080);
  QRect available(QPoint(0, 0), screen);
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    screen = s->size();
    available = s->availableGeometry();
  }
  // Restored (not maximised), the window still has its bottom buttons on a 768-px screen, and its
  // title bar under the top of the screen.
  setGeometry(fitted_window_rect(QSize(1300, 850), available, kAssumedWindowFrame));
  // Never larger than what the screen leaves inside a frame: a 720-px screen has no 700 px for a
  // window below its title bar.
  setMinimumSize(std::min(1024, geometry().width()), std::min(700, geometry().height()));
  central_ = new QWidget(this);
  central_->setObjectName(QStringLiteral("pos_root"));
  // Themed: a live switch of the appearance mode recolours it without a rebuild.
  set_themed_style(central_, QStringLiteral("QWidget#pos_root { background: %1; }"),
                   {ColorPair("#f8f9fa", "#1a1a1a")});
  root_layout_ = new QVBoxLayout(central_);
  root_layout_->setContentsMargins(0, 0, 0, 0);
  root_layout_->setSpacing(0);
  setCentralWidget(central_);
  timers_ = new SessionTimers(this);

  nav_icons_ = load_nav_icons();
  // Also run before the login; a current database is left unchanged.
  init_db();
  session_.open(user_data_.id > 0 ? std::optional<qint64>(user_data_.id) : std::nullopt);
  // Read before the manager writes: its first lines come while the loading screen is up, and go
  // below the earlier run's newest.
  sync_state_->read_stored_lines();
  init_cloud_sync();
  hide();

  resize_timer_ = new QTimer(this);
  resize_timer_->setSingleShot(true);
  resize_timer_->setInterval(120);
  connect(resize_timer_, &QTimer::timeout, this, &POSApp::_apply_responsive_widths);

  show_loading_screen();
}

POSApp::~POSApp() {
  _close_session(false);
  splash_.reset();
}

CloudSyncManager* POSApp::cloud_manager() const { return cloud_manager_; }
AppSidebar* POSApp::sidebar() const { return sidebar_; }
SyncBar* POSApp::sync_bar() const { return sync_bar_; }
PageHost* POSApp::page_host() const { return pages_; }

void POSApp::init_cloud_sync() {
  auto* manager = new CloudSyncManager(this);
  manager->set_root(this);
  manager->set_user(user_data());
  cloud_ui::install_api_key_dialog(manager, this);
  cloud_manager_ = manager;
  pushes_ = std::make_unique<cloud::PushLauncher>(manager);
  manager->set_paid_of_note(suppliers::note_paid);
  manager->load_settings();
  // The callbacks hold the bar's shared state, never the window itself, so a line logged by a
  // worker after the window is gone finds nothing to touch.
  std::shared_ptr<SyncBarState> state = sync_state_;
  manager->set_log_callback(this, [state](const SyncLogLine& line) { state->notify(line); });
  manager->set_countdown_callback([state](const QString& text) { state->countdown(text); });
  // What the sync changed in the debts shows on the page on screen at once.
  connect(manager, &CloudSyncManager::debts_changed, this, &POSApp::refresh_all);
  manager->start_auto_sync_on_startup();
  if (const auto& start = topup_polling_hooks().start) start(manager->request_context());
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
  show_maximized(this);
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

QMargins POSApp::frame_margins() const {
  if (!isVisible()) return kAssumedWindowFrame;
  const QRect inside = geometry();
  const QRect frame = frameGeometry();
  return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                  frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

void POSApp::keep_frame_on_screen() {
  QScreen* s = screen();
  if (!s || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
    return;
  const QRect available = s->availableGeometry();
  if (available.contains(frameGeometry())) return;
  setGeometry(fitted_window_rect(size(), available, frame_margins()));
}

void POSApp::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Restored from maximised: the window manager gives back the size the window had before, which
  // may be the whole screen without room for the title bar.
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  if (change->oldState() & Qt::WindowMaximized) {
    QTimer::singleShot(0, this, [this] { keep_frame_on_screen(); });
  }
}

void POSApp::load_main_interface() {
  create_layout();
  // The first page is the first one this employee may open, not always the sales page.
  show_first_page();
  timers_->start_debt_notification_timer();
  emit interface_loaded();
}

void POSApp::create_layout() {
  // Destroyed pieces of an earlier layout leave their slots in the root layout.
  auto* body = new QWidget(central_);
  body_ = body;
  root_layout_->insertWidget(0, body, 1);
  if (is_plugin_enabled("cloud_sync")) create_sync_bar();

  AppSidebar::Layout layout;
  layout.ltr = is_ltr();
  layout.entries = visible_entries(user_data_, is_plugin_enabled("web_orders"));
  int available_height = height();
  // A window asked to maximise may not have its new size yet: it will fill the screen.
  if (available_height < 200 || (windowState() & Qt::WindowMaximized)) {
    if (QScreen* s = screen()) available_height = s->availableGeometry().height();
  }
  // The buttons share what the name, the logout button and the user block leave; the sync bar
  // below takes its own height out of the window.
  if (sync_bar_) available_height -= sync_bar_->maximumHeight();
  layout.available_height = available_height;
  layout.window_width = width();
  if (layout.window_width < 300) {
    if (QScreen* s = screen()) layout.window_width = s->size().width();
  }
  auto* sidebar = new AppSidebar(body, user_data_, nav_icons_, layout);
  sidebar_ = sidebar;
  connect(sidebar, &AppSidebar::page_requested, this,
          [this](const QString& key) { show_page(key); });
  connect(sidebar, &AppSidebar::logout_requested, this, &POSApp::logout);
  // The reminder card's own room below the page, beside the sidebar: the page ends above the
  // card instead of lying under it. Hidden while there is no card.
  auto* card_room = new QWidget(body);
  card_room->setObjectName(QStringLiteral("reminder_room"));
  auto* card_row = new QHBoxLayout(card_room);
  card_row->setContentsMargins(0, 8, 0, 10);
  card_room->hide();
  timers_->attach_layout(sidebar, card_room);

  auto* pages = new PageHost(
      body, [this](const PageSpec& spec, QWidget* parent) { return spec.build(*this, parent); });
  pages_ = pages;

  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* content_column = new QVBoxLayout();
  content_column->setContentsMargins(0, 20, 0, 0);
  content_column->addWidget(pages, 1);
  content_column->addWidget(card_room);
  // Physical sides: the sidebar on the start side, the content area on the end side, 20 pixels
  // from the sidebar and from the window edge.
  if (layout.ltr) {
    row->addWidget(sidebar);
    row->addSpacing(20);
    row->addLayout(content_column, 1);
    row->addSpacing(20);
  } else {
    row->addSpacing(20);
    row->addLayout(content_column, 1);
    row->addSpacing(20);
    row->addWidget(sidebar);
  }
}

void POSApp::create_sync_bar() {
  auto* bar = new SyncBar(central_, sync_state_);
  sync_bar_ = bar;
  root_layout_->addWidget(bar);
}

void POSApp::set_active_btn(const QString& clicked_btn_text) {
  if (sidebar_) sidebar_->set_active_btn(clicked_btn_text);
}

int POSApp::_compute_sidebar_width(int window_width) const {
  return sidebar_ ? sidebar_->compute_width(window_width)
                  : compute_sidebar_width(std::nullopt, window_width);
}

void POSApp::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  _on_root_configure();
}

void POSApp::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  _on_root_configure();
}

void POSApp::_on_root_configure() {
  // Each event restarts the wait: one recalculation per burst, 120 ms after the last.
  if (resize_timer_) resize_timer_->start();
}

void POSApp::_apply_responsive_widths() {
  if (!sidebar_) return;
  const int window_width = width();
  if (window_width < 300) return;
  try {
    sidebar_->apply_window_width(window_width);
  } catch (...) {
  }
  QWidget* page = tab();
  if (!page) return;
  const PageSpec* spec = find_page(tab_key());
  if (!spec || !spec->adjust_width) return;
  try {
    spec->adjust_width(page, window_width);
  } catch (...) {
  }
}

std::optional<SafeAfterJob> POSApp::_safe_after(int delay_ms, std::function<void()> callback) {
  return pos::_safe_after(self_, delay_ms, std::move(callback));
}

void POSApp::update_sync_notification(const LogText& line) {
  sync_state_->notify({clock::now(), line});
}

void POSApp::update_sync_countdown(const QString& text) { sync_state_->countdown(text); }

void POSApp::restart_debt_notification_timer() { timers_->restart_debt_notification_timer(); }

void POSApp::end_current_session() { session_.end(); }

void POSApp::_close_session(bool report_closing) {
  if (closing_done_) return;
  closing_done_ = true;
  end_current_session();
  // The next login builds a new window with its own manager; this one's loops stop now.
  if (cloud_manager_) {
    if (report_closing)
      cloud_manager_->handle_app_closing();
    else
      cloud_manager_->stop();
  }
  if (const auto& stop = topup_polling_hooks().stop) stop();
}

void POSApp::on_app_close() { _close_session(true); }

void POSApp::logout() {
  _close_session(false);
  emit logout_requested();
}

void POSApp::closeEvent(QCloseEvent* event) {
  on_app_close();
  event->accept();
  emit closed();
}

}  // namespace pos::app
