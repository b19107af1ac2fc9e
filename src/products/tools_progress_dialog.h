#pragma once
// What the products list shows while an import or an export runs on its worker: what is being
// done, how far it is, and Cancel. Closing the dialog leaves the work running.

#include "ui/modal_window.h"

class QLabel;
class QProgressBar;

namespace pos::products {

class ToolsProgressDialog : public ModalWindow {
  Q_OBJECT

 public:
  // `text`: what runs; `step_key`: the key of the "{0} of {1}" line, empty for none.
  ToolsProgressDialog(QWidget* parent, const QString& title, const QString& text,
                      const QString& step_key);

  // `done` of `total` steps; busy until the first report.
  void set_progress(int done, int total);

  QProgressBar* progress_bar() const { return bar_; }
  QLabel* step_label() const { return step_; }
  QPushButton* cancel_button() const { return cancel_; }

 signals:
  void cancel_requested();

 private:
  QString step_key_;
  QLabel* step_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace pos::products
