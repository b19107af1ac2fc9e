#pragma once
// The one hand-off from any thread to the user-interface thread.

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace pos {

using SafeAfterJob = int;

// Runs `callback` once on the user-interface thread after `delay_ms`, but only while `target`
// still exists: once it is gone the callback is dropped. Callable from any thread; the caller
// keeps a QPointer made on the user-interface thread. A delayed job's timer belongs to the
// target and goes with it, so a job outlives neither its target nor a cancel. Returns the job
// id, or nullopt when nothing was scheduled (target or application gone). Never throws. The one
// delayed call of the program: a timer of QTimer::singleShot stays with the event loop until it
// fires, whatever became of its target.
std::optional<SafeAfterJob> _safe_after(const QPointer<QObject>& target, int delay_ms,
                                        std::function<void()> callback);

// Drops a job that has not run yet, and stops its timer; false when it already ran, was dropped
// or is unknown.
bool cancel_safe_after(SafeAfterJob job);

}  // namespace pos
