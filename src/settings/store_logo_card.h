#pragma once
// The store page's logo card: the preview box, and the button that stores a chosen picture.

#include <QFrame>
#include <QString>

class QLabel;

namespace pos::settings_ui {

class SettingsTab;

class StoreLogoCard : public QFrame {
  Q_OBJECT

 public:
  StoreLogoCard(SettingsTab& tab, QWidget* parent);

  // Shows the stored logo, shrunk to fit 104 x 104; no logo or no file keeps what is shown.
  void load_logo();
  // The choose-file button: asks for a picture, then stores it.
  void upload_logo();
  // Stores the picture at `path` as the logo and reports the outcome.
  void upload_logo_file(const QString& path);

 private:
  SettingsTab& tab_;
  QLabel* logo_preview_ = nullptr;
  QLabel* logo_path_label_ = nullptr;
};

}  // namespace pos::settings_ui
