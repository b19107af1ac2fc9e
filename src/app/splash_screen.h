#pragma once
// The loading screen shown while the main window starts: logo, name, subtitle, loading line,
// progress bar and status line, in a borderless window owned by the main window.

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace pos::app {

// The splash's 1300 x 850 cut down to a screen's free area (without task bars) and centred in
// it, as the main window opens.
QRect splash_rect(const QRect& available);

class SplashScreen {
 public:
  explicit SplashScreen(QWidget* master);
  ~SplashScreen();
  SplashScreen(const SplashScreen&) = delete;
  SplashScreen& operator=(const SplashScreen&) = delete;

  // Shows a status text and a progress value (0 to 1) and draws them at once; nothing when the
  // window is gone.
  void update_status(const QString& status_text, double progress_value);

  QWidget* root() const { return root_; }
  QLabel* status_label() const { return status_label_; }
  QProgressBar* progress() const { return progress_; }

 private:
  // `fit` (at most 1) shrinks the fixed gaps and the logo on a short screen; texts keep their
  // sizes.
  void add_content(double fit);

  QPointer<QWidget> root_;
  QLabel* loading_label_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_label_ = nullptr;
};

}  // namespace pos::app
