#pragma once
// The backup page: instant backup, restore, the automatic-backup card and the factory reset.
// Backup, restore and reset run on a worker while the window is blocked.

#include <QString>
#include <QWidget>
#include <functional>

#include "cloud/cloud_sync_manager.h"
#include "settings/logic/factory_reset.h"

namespace pos::settings_ui {

class AutoBackupCard;
class SettingsTab;

class BackupPage : public QWidget {
  Q_OBJECT

 public:
  BackupPage(SettingsTab& tab, QWidget* parent);

  void perform_instant_backup();
  void perform_restore_backup();
  // The restore of a chosen file, after the question and the dialog.
  void restore_from(const QString& path);
  AutoBackupCard* auto_card() const { return auto_card_; }

 private:
  SettingsTab& tab_;
  AutoBackupCard* auto_card_ = nullptr;
};

// "pos_backup_%Y%m%d_%H%M%S.db" of the clock's time.
QString proposed_backup_name();

// How the factory reset wipes the server (the cloud manager's reset_server_data); without a
// hook the server note says why it was not wiped.
using ServerResetHook = std::function<settings::ServerWipe(CloudSyncManager*)>;
void set_server_reset_hook(ServerResetHook hook);

}  // namespace pos::settings_ui
