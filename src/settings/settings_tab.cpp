#include "settings/settings_tab.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "cloud/cloud_sync_manager.h"
#include "core/clock.h"
#include "core/db.h"
#include "core/log_text.h"
#include "core/plugins.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "platform/print_printers.h"
#include "settings/cloud_sync_page.h"
#include "settings/logic/settings_subtabs.h"
#include "settings/logic/sync_log.h"
#include "settings/settings_pages.h"
#include "settings/settings_style.h"
#include "settings/settings_subtab_bar.h"
#include "ui/cloud_icon.h"
#include "ui/fonts.h"
#include "ui/page_frame.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {
namespace {

constexpr const char* kCloudIconNames[] = {
    "cloud_dark",    "globe_white",  "search_white", "copy_white", "eye_white", "save_white",
    "refresh_white", "upload_white", "link_dark",    "store_dark", "lock_white"};

bool may_open_settings(const UserData& user) {
  return user.is_admin() || user.has_permission(QStringLiteral("settings"));
}

void print_line(const QString& line) {
  std::fprintf(stderr, "%s\n", qUtf8Printable(line));
  std::fflush(stderr);
}

}  // namespace

// Safe on any thread: only the guarded pointer is touched here; the box is looked at on the
// user-interface thread, and a window gone in the meantime drops the line's display.
void SettingsTab::log_line(const QPointer<QObject>& window, const QString& message) {
  const QString timestamp = settings::sync_log_timestamp(clock::now());
  const QString line = settings::sync_log_line(timestamp, message);
  print_line(line);
  _safe_after(window, 0, [window, timestamp, message] {
    if (auto* tab = qobject_cast<SettingsTab*>(window.data()))
      tab->show_log_line(timestamp, message);
  });
  try {
    settings::store_sync_log_line(line);
  } catch (const std::exception& e) {
    print_line(QStringLiteral("خطأ في حفظ السجل في قاعدة البيانات: ") +
               QString::fromUtf8(e.what()));
  }
}

SettingsTab::SettingsTab(QWidget* parent, const UserData& user, SettingsHost host)
    : QFrame(parent), user_(user), host_(std::move(host)), is_ltr_(pos::is_ltr()) {
  set_page_background(this, "settings_tab");
  _init_live_scaling(1366);
  allowed_ = may_open_settings(user_);
  if (!allowed_) {
    show_refusal();
    return;
  }
  if (!host_.cloud_manager) {
    // Without the main window's manager the window keeps one of its own, which never syncs.
    own_manager_ = new CloudSyncManager(this);
    try {
      own_manager_->load_settings();
    } catch (...) {
    }
  }
  register_log_callback();
  cloud_icons_ = _load_cloud_icons();
  create_widgets();
}

SettingsTab::~SettingsTab() {
  if (CloudSyncManager* manager = cloud_manager()) manager->remove_log_callback(this);
}

platform::PrinterSystem& SettingsTab::printers() const {
  return host_.printers ? *host_.printers : platform::system_printers();
}

void SettingsTab::register_log_callback() {
  CloudSyncManager* manager = cloud_manager();
  if (!manager) return;
  // The manager calls this on its log-writer thread, outside any transaction: the row is
  // written there, and only the guarded pointer of the window is held.
  const QPointer<QObject> self(this);
  manager->set_log_callback(this,
                            [self](const SyncLogLine& line) { log_line(self, line.message()); });
}

CloudSyncManager* SettingsTab::cloud_manager() const {
  return host_.cloud_manager ? host_.cloud_manager.data() : own_manager_.data();
}

QHash<QString, QPixmap> SettingsTab::_load_cloud_icons() {
  QHash<QString, QPixmap> icons;
  for (const char* name : kCloudIconNames) {
    const QString key = QString::fromLatin1(name);
    icons.insert(key, load_cloud_icon(key));
  }
  return icons;
}

void SettingsTab::create_widgets() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* nav_frame = new QWidget(this);
  nav_frame->setObjectName(QStringLiteral("nav_frame"));
  auto* nav_layout = new QVBoxLayout(nav_frame);
  nav_layout->setContentsMargins(30, 20, 30, 10);
  const QStringList keys =
      settings::bar_subtab_keys([](const QString& feature) { return is_plugin_enabled(feature); });
  if (active_subtab_ == QLatin1String("addons") && !keys.contains(active_subtab_)) {
    active_subtab_ = QStringLiteral("app");
  }
  bar_ = new SubtabBar(keys, starts_left(), nav_frame);
  for (const QString& key : keys) register_scale(bar_->button(key), 40, std::nullopt, 14);
  connect(bar_, &SubtabBar::subtab_clicked, this, [this](const QString& key) {
    switch_subtab(key);
    // The old page took the focus with it: give it to the button just pressed.
    if (QPushButton* button = bar_->button(key)) button->setFocus(Qt::OtherFocusReason);
  });
  nav_layout->addWidget(bar_);
  page->addWidget(nav_frame);

  auto* content_holder = new QWidget(this);
  auto* holder_layout = new QVBoxLayout(content_holder);
  holder_layout->setContentsMargins(30, 20, 30, 20);
  content_frame_ = new QFrame(content_holder);
  content_frame_->setObjectName(QStringLiteral("content_frame"));
  ui_style::style_panel(content_frame_, ColorPair("white", "#242424"), 15,
                        ColorPair("#dcdde1", "#dcdde1"), 1);
  auto* content_layout = new QVBoxLayout(content_frame_);
  content_layout->setContentsMargins(1, 1, 1, 1);
  holder_layout->addWidget(content_frame_, 1);
  page->addWidget(content_holder, 1);

  switch_subtab(active_subtab_);
}

void SettingsTab::switch_subtab(const QString& key) {
  if (!allowed_) return;
  if (CloudSyncManager* manager = cloud_manager()) manager->settings_tab = nullptr;
  _load_settings_cache();
  // The cloud page's log box goes with its page; a line arriving later is not shown.
  log_text_ = nullptr;
  log_box_set_ = false;
  bar_->set_active(key);
  if (page_) {
    content_frame_->layout()->removeWidget(page_);
    page_->hide();
    // The old page may hold the button whose click runs this switch.
    page_->deleteLater();
    page_ = nullptr;
  }
  active_subtab_ = key;
  // Records of pages gone since the last switch.
  std::erase_if(_scale_widgets, [](const ScaleWidgetRecord& r) { return r.widget.isNull(); });
  if (PageBuilder build = page_builder(key)) {
    page_ = build(*this, content_frame_);
    if (page_) {
      content_frame_->layout()->addWidget(page_);
      // A page built into a window already scaled starts at the window's scale.
      if (_scale_current != 1.0 || _scale_current_h != 1.0) {
        apply_live_scale(_scale_current, _scale_current_h);
      }
      page_->show();
    }
  }
}

void SettingsTab::_load_settings_cache() { cache_.load(); }

QString SettingsTab::get_setting(const QString& key) { return cache_.get_setting(key); }

void SettingsTab::update_setting(const QString& key, const QString& value) {
  cache_.update_setting(key, value);
}

void SettingsTab::update_settings(const std::vector<settings::SettingValue>& values) {
  cache_.update_settings(values);
}

void SettingsTab::add_to_log(const QString& message) { log_line(QPointer<QObject>(this), message); }

void SettingsTab::set_log_box(QPlainTextEdit* box) {
  log_text_ = box;
  log_box_set_ = box != nullptr;
}

void SettingsTab::set_cloud_page(CloudSyncPage* page) { cloud_page_ = page; }

void SettingsTab::refresh_cloud_ui() {
  if (cloud_page_) cloud_page_->refresh_cloud_ui();
}

void SettingsTab::show_log_line(const QString& timestamp, const QString& message) {
  if (!log_text_) {
    print_line(QStringLiteral("[LOG] ") + message +
               (log_box_set_ ? QStringLiteral(" (log_text تم تدميره)")
                             : QStringLiteral(" (log_text غير موجود)")));
    return;
  }
  _safe_insert_log(timestamp, message);
}

void SettingsTab::_safe_insert_log(const QString& timestamp, const QString& message) {
  if (!log_text_) return;
  log_text_->moveCursor(QTextCursor::End);
  log_text_->insertPlainText(settings::sync_log_line(timestamp, message) + QLatin1Char('\n'));
  log_text_->verticalScrollBar()->setValue(log_text_->verticalScrollBar()->maximum());
}

void SettingsTab::load_sync_log() {
  if (!log_text_) return;
  try {
    // The window's own sync log, as the sync bar reads it: every line the manager stored, those
    // of syncs run while this page was closed among them.
    const QStringList lines = read_latest_sync_log(settings::SYNC_LOG_SHOWN_LINES);
    log_text_->moveCursor(QTextCursor::End);
    for (const QString& line : lines) log_text_->insertPlainText(line + QLatin1Char('\n'));
  } catch (const std::exception& e) {
    print_line(QStringLiteral("خطأ في تحميل السجل: ") + QString::fromUtf8(e.what()));
  }
  log_text_->verticalScrollBar()->setValue(log_text_->verticalScrollBar()->maximum());
}

void SettingsTab::register_scale(QWidget* widget, std::optional<int> height,
                                 std::optional<int> width, std::optional<int> font_size,
                                 bool bold) {
  _register_scale(widget, height, width, font_size, QStringLiteral("Cairo"), bold);
}

void SettingsTab::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  if (!may_open_settings(user_)) show_refusal();
}

void SettingsTab::show_refusal() {
  allowed_ = false;
  if (refusal_) return;
  refusal_ = add_refusal_notice(this);
  refusal_->setObjectName(QStringLiteral("settings_refusal"));
}

ContentFrameLoan::ContentFrameLoan(SettingsTab& tab, QWidget* area)
    : tab_(tab), previous_(tab.lent_frame_) {
  tab_.lent_frame_ = area;
}

ContentFrameLoan::~ContentFrameLoan() { tab_.lent_frame_ = previous_; }

void _safe_ui_call(const QPointer<QObject>& window, std::function<void()> callback) {
  try {
    _safe_after(window, 0, [callback = std::move(callback)] {
      try {
        callback();
      } catch (const std::exception& e) {
        print_line(QStringLiteral("فشل تحديث واجهة المنتجات الخاصة: ") +
                   QString::fromUtf8(e.what()));
      } catch (...) {
        print_line(QStringLiteral("فشل تحديث واجهة المنتجات الخاصة: "));
      }
    });
  } catch (...) {
    // The window is gone or the hand-off failed: the result is dropped.
  }
}

}  // namespace pos::settings_ui
