#pragma once
// The factory reset's work, off the user-interface thread: the background writers held, the
// server wiped when asked, then the local clear.

#include <QString>
#include <functional>

namespace pos::settings {

struct ServerWipe {
  bool success = false;
  QString message;  // the reason on failure
};

struct ResetOutcome {
  bool cleared = false;  // the local clear committed; the writers stay held, the program ends
  QString server_note;   // server_msg_not_cleared / _cleared / _failed, translated
};

// Holds the writers, runs `wipe_server` when given (its failure is no failure of the reset),
// then clear_operational_data. A failed clear lets the writers go on and keeps the data.
ResetOutcome perform_reset(const std::function<ServerWipe()>& wipe_server);

}  // namespace pos::settings
