#pragma once
// The cloud sync page of the add-ons sub-tab: the service's and the web site's addresses with
// the connection test, registration, Sync Now and the QR code; the store's open/closed switch
// and its link to the program's start and exit; the sync log box; automatic sync. It holds no
// data: every value comes from the cloud manager and every change goes through it.

#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pos::settings_ui {

class SettingsTab;

class CloudSyncPage : public QWidget {
  Q_OBJECT

 public:
  CloudSyncPage(SettingsTab& tab, QWidget* parent);

  // Reads the cloud settings again and shows the registration on the sync, register and QR
  // buttons and the status label; nothing else changes.
  void refresh_cloud_ui();
  // Busy until the sync cycle ends, or idle at once when none starts.
  void on_sync_click();
  void sync_finished();
  // Shows and logs the new open/closed status, then has the manager store and send it.
  void on_store_status_toggle();

 private:
  QWidget* build_header(QWidget* parent);
  QWidget* build_connection_card(QWidget* parent);
  QWidget* build_status_card(QWidget* parent);
  QWidget* build_log_card(QWidget* parent);
  QWidget* build_auto_sync_card(QWidget* parent);
  void show_registration(bool registered);
  void show_store_status(bool open);

  SettingsTab& tab_;
  bool from_left_;
  QLineEdit* server_entry_ = nullptr;
  QLineEdit* website_entry_ = nullptr;
  QPushButton* register_btn_ = nullptr;
  QPushButton* sync_btn_ = nullptr;
  QPushButton* qr_code_btn_ = nullptr;
  QLabel* status_label_ = nullptr;
  QCheckBox* status_switch_ = nullptr;
  QCheckBox* status_link_switch_ = nullptr;
  QPlainTextEdit* log_text_ = nullptr;
};

// What the visit-store button opens: the online store service's public site.
QString visit_store_address();

}  // namespace pos::settings_ui
