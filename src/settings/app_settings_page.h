#pragma once
// The application page: date and time formats, currency, decimal places, zakat threshold,
// language, appearance and due-debt reminders, saved together by one button. The language and
// the appearance are stored and applied the moment they change.

#include <QString>
#include <QWidget>

#include "settings/logic/app_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pos::settings_ui {

class DebtReminderRow;
class LanguageOptions;
class SettingsTab;

class AppSettingsPage : public QWidget {
  Q_OBJECT

 public:
  AppSettingsPage(SettingsTab& tab, QWidget* parent);

  // The controls as they stand, as the save reads them.
  settings::AppSettingsForm form() const;
  // The save button: the eight keys in one transaction, then the amount caches and the
  // reminder timer.
  void save_app_settings();
  // Stores the chosen language, switches the interface to it and rebuilds the main window.
  void on_language_change(const QString& code);
  // Stores and applies the appearance mode.
  void on_dark_mode_toggle(bool dark);

 private:
  QWidget* build_card(QWidget* parent);
  void build_language_rows(QWidget* card);

  SettingsTab& tab_;
  bool from_left_;
  QComboBox* date_format_combo_ = nullptr;
  QComboBox* time_format_combo_ = nullptr;
  QComboBox* currency_combo_ = nullptr;
  QComboBox* decimal_combo_ = nullptr;
  QLineEdit* zakat_nisab_ent_ = nullptr;
  LanguageOptions* language_ = nullptr;
  QCheckBox* dark_switch_ = nullptr;
  DebtReminderRow* reminders_ = nullptr;
  QPushButton* save_btn_ = nullptr;
};

}  // namespace pos::settings_ui
