/*
 * Declares a page whose label and button start null; both must be set before show_registration,
 * which dereferences them.
 */
#pragma once
#include <QWidget>

class QLabel;
class QPushButton;

namespace pos::settings {

class CloudSyncPage : public QWidget {
 public:
  void show_registration(bool registered);

 private:
  QPushButton* register_btn_ = nullptr;
  QLabel* status_label_ = nullptr;
};

}  // namespace pos::settings
