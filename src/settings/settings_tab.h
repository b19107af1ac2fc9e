#pragma once
// The settings window: a bar of sub-tabs over a bordered area holding one settings page,
// rebuilt from one fresh read of the settings at every switch.

#include <QFrame>
#include <QHash>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "cloud/cloud_sync_manager.h"
#include "core/user.h"
#include "settings/logic/settings_cache.h"
#include "ui/live_scaling.h"

class QLabel;

namespace pos::platform {
class PrinterSystem;
}

namespace pos::settings_ui {

class CloudSyncPage;
class SubtabBar;

// What the settings window needs of the main window; every member may be empty (no main
// window: the window then makes a cloud manager of its own and rebuilds nothing).
struct SettingsHost {
  QPointer<CloudSyncManager> cloud_manager;
  std::function<void()> refresh_ui;
  std::function<void()> restart_debt_notification_timer;
  // Applies a saved appearance mode to every open window.
  std::function<void(const QString& mode)> apply_appearance;
  // Re-lays the product grid of a sales page already built from the stored column count.
  std::function<void()> apply_grid_columns;
  // The printers the print pages offer; the machine's when empty.
  platform::PrinterSystem* printers = nullptr;
};

class SettingsTab : public QFrame, public LiveScalingMixin {
  Q_OBJECT

 public:
  SettingsTab(QWidget* parent, const UserData& user, SettingsHost host = {});
  // Unregisters the log callback before the widgets go.
  ~SettingsTab() override;

  // Shows the sub-tab's page, built anew from a fresh read of the settings; a key without a
  // page leaves the area empty.
  void switch_subtab(const QString& key);
  QString active_subtab() const { return active_subtab_; }

  bool is_ltr() const { return is_ltr_; }
  // True when rows start at the left ("left" is the start side).
  bool starts_left() const { return is_ltr_; }
  const SettingsHost& host() const { return host_; }
  platform::PrinterSystem& printers() const;
  CloudSyncManager* cloud_manager() const;
  const QHash<QString, QPixmap>& cloud_icons() const { return cloud_icons_; }
  // The area pages are built into: the window's content area, or the add-ons page's inner area
  // while it lends it to one of its builders.
  QWidget* content_frame() const { return lent_frame_ ? lent_frame_.data() : content_frame_; }
  SubtabBar* subtab_bar() const { return bar_; }
  // The page shown in the content area, or nullptr.
  QWidget* current_page() const { return page_; }

  // Asks twice, then on a worker behind a busy overlay holds the background writers, wipes the
  // server when asked and empties the shop's data; the program ends after the success box.
  void factory_reset();

  // The page cache: pages read and write through it.
  QString get_setting(const QString& key);
  void update_setting(const QString& key, const QString& value);
  void update_settings(const std::vector<settings::SettingValue>& values);
  settings::SettingsPageCache& cache() { return cache_; }

  const UserData& user() const { return user_; }
  // The page chosen last on the add-ons sub-tab while this window lives; none before.
  const std::optional<QString>& active_addon_subtab() const { return active_addon_subtab_; }
  void set_active_addon_subtab(const std::optional<QString>& key) { active_addon_subtab_ = key; }

  // One sync-log line "[HH:MM:SS] message", on any thread: printed, handed to the log box on
  // the user-interface thread, and stored in `sync_logs` on the calling thread.
  void add_to_log(const QString& message);
  // The same for a window that may be gone: the line is then printed and stored only.
  static void log_line(const QPointer<QObject>& window, const QString& message);
  // Makes add_to_log the cloud manager's receiver of log lines; a second call changes nothing.
  void register_log_callback();
  // The cloud page's log box while that page is shown.
  void set_log_box(QPlainTextEdit* box);
  // The cloud page shown last; refresh_cloud_ui reaches it while it exists.
  void set_cloud_page(CloudSyncPage* page);
  // The store profile window calls this after a registration: the cloud page shows it.
  Q_INVOKABLE void refresh_cloud_ui();
  // Appends the newest lines of the window's sync log (`sync_log`), oldest first, to the log box
  // and scrolls to its end.
  void load_sync_log();
  // For the pages: live scaling of their widgets with the window.
  void register_scale(QWidget* widget, std::optional<int> height = std::nullopt,
                      std::optional<int> width = std::nullopt,
                      std::optional<int> font_size = std::nullopt, bool bold = false);

  // Eleven cloud-page icons from "assets/nav_icons" of the program folder; a missing file
  // gives a null entry.
  static QHash<QString, QPixmap> load_cloud_icons() { return _load_cloud_icons(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class ContentFrameLoan;
  static QHash<QString, QPixmap> _load_cloud_icons();
  // Appends "[time] message" to the log box on the user-interface thread; nothing without one.
  void _safe_insert_log(const QString& timestamp, const QString& message);
  void _load_settings_cache();
  void create_widgets();
  void show_refusal();
  // The posted half of a log line, on the user-interface thread.
  void show_log_line(const QString& timestamp, const QString& message);

  UserData user_;
  SettingsHost host_;
  QString active_subtab_ = QStringLiteral("app");
  bool is_ltr_ = false;
  bool allowed_ = false;
  QPointer<CloudSyncManager> own_manager_;
  QHash<QString, QPixmap> cloud_icons_;
  settings::SettingsPageCache cache_;
  SubtabBar* bar_ = nullptr;
  QFrame* content_frame_ = nullptr;
  QPointer<QWidget> page_;
  QPointer<QWidget> lent_frame_;
  std::optional<QString> active_addon_subtab_;
  QPointer<QPlainTextEdit> log_text_;
  QPointer<CloudSyncPage> cloud_page_;
  // Set with the log box, cleared by a sub-tab switch: tells a destroyed box from none.
  bool log_box_set_ = false;
  QPointer<QLabel> refusal_;
};

// Points the window's content_frame at `area` until it goes out of scope, also when the build
// in between throws.
class ContentFrameLoan {
 public:
  ContentFrameLoan(SettingsTab& tab, QWidget* area);
  ~ContentFrameLoan();
  ContentFrameLoan(const ContentFrameLoan&) = delete;
  ContentFrameLoan& operator=(const ContentFrameLoan&) = delete;

 private:
  SettingsTab& tab_;
  QPointer<QWidget> previous_;
};

// Hands `callback` from a worker to the user-interface thread while the settings window lives;
// a call queued for a window destroyed in the meantime never runs. An error it raises is
// printed, never passed on. Safe on any thread.
void _safe_ui_call(const QPointer<QObject>& window, std::function<void()> callback);

}  // namespace pos::settings_ui
