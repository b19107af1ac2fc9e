#pragma once
// The pages' launchers of the pushes, over their manager's shared state. Apart from the pushes,
// which the manager runs in its cycles: the pushes know nothing of the manager.

#include <QPointer>
#include <memory>

#include "cloud/cloud_sync_manager.h"
#include "cloud/pushes.h"

namespace pos::cloud {

class PushLauncher {
 public:
  explicit PushLauncher(CloudSyncManager* manager);

  // True when a worker was handed to the manager.
  bool launch(PushKind kind);
  bool running(PushKind kind) const;
  void set_tuning(const PushTuning& tuning);

 private:
  QPointer<CloudSyncManager> manager_;
  std::shared_ptr<PushState> state_;
};

}  // namespace pos::cloud
