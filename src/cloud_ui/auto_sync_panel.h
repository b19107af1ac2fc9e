#pragma once
// The two controls of automatic sync on the cloud settings page: the switch and the interval
// menu. The panel holds no logic: both call the manager, which stores the setting, tells the
// running loop and writes the sync-log line.

#include <QFrame>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/log_text.h"

class QCheckBox;

namespace pos {
class CloudSyncManager;
class RTLOptionMenu;
}  // namespace pos

namespace pos::cloud_ui {

class AutoSyncPanel : public QFrame {
  Q_OBJECT

 public:
  // Shows the manager's current switch and interval. With `log_callback`, every sync-log line
  // reaches it (on the log writer's thread: it hands its work to the user-interface thread)
  // until the panel goes.
  AutoSyncPanel(CloudSyncManager* manager, QWidget* parent,
                std::function<void(const SyncLogLine&)> log_callback = {});
  ~AutoSyncPanel() override;

  // The seconds of the seven choices, in menu order.
  static const int kIntervals[7];

  // What the controls show, and the user's two gestures, for tests.
  bool switch_on() const;
  QString shown_interval() const;
  QStringList interval_labels() const;
  void set_switch(bool on);
  void choose_interval(int index);

 private:
  QPointer<CloudSyncManager> manager_;
  QCheckBox* switch_ = nullptr;
  RTLOptionMenu* menu_ = nullptr;
  bool logging_ = false;
};

}  // namespace pos::cloud_ui
