#include "settings/logic/factory_reset.h"

#include "core/background_writers.h"
#include "core/data_clearing.h"
#include "core/translator.h"

namespace pos::settings {

ResetOutcome perform_reset(const std::function<ServerWipe()>& wipe_server) {
  // Held before the wipe, so nothing refills the wiped server or the emptied tables.
  PausedWriters paused;
  ResetOutcome out;
  out.server_note = _(QStringLiteral("server_msg_not_cleared"));
  if (wipe_server) {
    const ServerWipe wiped = wipe_server();
    out.server_note = wiped.success ? _(QStringLiteral("server_msg_cleared"))
                                    : _(QStringLiteral("server_msg_failed"), {wiped.message});
  }
  out.cleared = clear_operational_data();
  if (out.cleared) paused.keep_paused();
  return out;
}

}  // namespace pos::settings
