/*
 * Declares a page whose button, label and tabs start null; show_registration dereferences all
 * three, so they must be set first.
 */
#pragma once
#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;

namespace pos::settings {

class CloudSyncPage : public QWidget {
 public:
  void show_registration(bool registered);

 private:
  QPushButton* register_btn_ = nullptr;
  QLabel* status_label_ = nullptr;
  QTabWidget* tabs_ = nullptr;
};

}  // namespace pos::settings
