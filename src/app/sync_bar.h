#pragma once
// The sync bar along the bottom of the main window: countdown at the left, the last two
// sync-log lines at the right, the full log in a dialog.

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <memory>

namespace pos::app {

struct SyncBarState;

class SyncBar : public QFrame {
  Q_OBJECT

 public:
  SyncBar(QWidget* parent, std::shared_ptr<SyncBarState> state);
  ~SyncBar() override;

  // Shows the kept lines; user-interface thread only.
  void show_lines();
  void show_countdown(const QString& text);
  void toggle_sync_bar();
  void load_initial_sync_logs();
  void show_full_sync_log();

  QLabel* log_label() const { return log_label_; }
  QLabel* countdown_label() const { return countdown_label_; }
  QPushButton* toggle_button() const { return toggle_btn_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::shared_ptr<SyncBarState> state_;
  QPointer<QPushButton> toggle_btn_;
  QPointer<QLabel> countdown_label_;
  QPointer<QLabel> log_label_;
};

}  // namespace pos::app
