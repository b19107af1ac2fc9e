#pragma once
// The key re-entry dialog: the cloud service refused the store's saved API key. A window of its
// own over the main window, modal, shown (never run in a loop of its own): the new key is proved
// against the service before it is kept.

#include <QPointer>
#include <QWidget>

#include "cloud/cloud_sync_manager.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pos::cloud_ui {

// Makes `manager` show the dialog over `root` when its key check finds the key refused.
void install_api_key_dialog(CloudSyncManager* manager, QWidget* root);

class ApiKeyDialog : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 620;
  static constexpr int kHeight = 330;

  // Builds and shows the dialog over `root` (free-standing without one); null, with the
  // manager's prompt cleared, when it cannot be built.
  static ApiKeyDialog* show_dialog(CloudSyncManager& manager, QWidget* root);

  // "Save key": an empty key is refused at once; otherwise the key is proved off this thread.
  void save_key();
  // "Later" and the close box: dismissed; after a saved key: not.
  void close_dialog(bool dismissed);

  QString status_text() const;
  bool save_enabled() const;
  QLineEdit* key_entry() const { return entry_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  ApiKeyDialog(CloudSyncManager& manager, QWidget* root);
  void finish(CloudSyncManager::KeyRenewal result);
  void show_status(const QString& text, const QString& color);

  QPointer<CloudSyncManager> manager_;
  QLineEdit* entry_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* save_ = nullptr;
  bool closed_ = false;
};

}  // namespace pos::cloud_ui
