#pragma once
// The automatic-backup card of the backup page: on/off, how often, into which folder; stored
// only by its save button.

#include <QFrame>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pos {
class RTLOptionMenu;
}

namespace pos::settings_ui {

class SettingsTab;

class AutoBackupCard : public QFrame {
  Q_OBJECT

 public:
  AutoBackupCard(SettingsTab& tab, QWidget* parent);

  void toggle_backup_interval_visibility();
  void browse_backup_path();
  // Refuses an unusable folder while the box is ticked; otherwise stores the three rows in one
  // write and says so.
  void save_auto_backup_settings();

  // For tests.
  bool interval_shown() const;
  void set_choice(bool enabled, const QString& interval_value, const QString& folder);

 private:
  QString chosen_interval() const;

  SettingsTab& tab_;
  QCheckBox* auto_backup_ = nullptr;
  QWidget* interval_group_ = nullptr;
  RTLOptionMenu* interval_menu_ = nullptr;
  QLineEdit* path_ = nullptr;
};

}  // namespace pos::settings_ui
