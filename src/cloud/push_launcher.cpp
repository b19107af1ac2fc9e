/*
 * Checks the manager, the plugin and the store credentials before handing a push to launch_push
 * with the shared state.
 */
#include "cloud/push_launcher.h"

#include "core/plugins.h"

namespace pos::cloud {

// Without a manager it makes a state of its own, so running() and set_tuning() still have one to
// use.
PushLauncher::PushLauncher(CloudSyncManager* manager)
    : manager_(manager), state_(manager ? manager->push_state() : std::make_shared<PushState>()) {}

bool PushLauncher::running(PushKind kind) const {
  return state_->running[static_cast<int>(kind)].load();
}

void PushLauncher::set_tuning(const PushTuning& tuning) {
  std::lock_guard guard(state_->mutex);
  state_->tuning = tuning;
}

bool PushLauncher::launch(PushKind kind) {
  if (!manager_) return false;
  if (!is_plugin_enabled(QStringLiteral("cloud_sync"))) return false;
  if (!manager_->has_store_id() || !manager_->may_have_api_key()) return false;
  return launch_push(state_, kind, manager_->request_context());
}

}  // namespace pos::cloud
