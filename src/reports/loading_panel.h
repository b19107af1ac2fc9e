#pragma once
// What a report page shows while its figures are read: the loading text, how far the work is,
// and Cancel.

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace pos::reports {

class LoadingPanel : public QWidget {
  Q_OBJECT

 public:
  LoadingPanel(QWidget* parent, const QString& text);

  // `done` of `total` steps.
  void set_progress(int done, int total);

  QLabel* label() const { return label_; }
  QProgressBar* progress_bar() const { return bar_; }
  QPushButton* cancel_button() const { return cancel_btn_; }

 signals:
  void cancel_requested();

 private:
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_btn_ = nullptr;
};

}  // namespace pos::reports
