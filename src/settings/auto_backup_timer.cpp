/*
 * Makes due backups on a pool thread so that the interface stays responsive. Timer ticks and one
 * early look after five seconds both go through look_once, whose result comes back through
 * _safe_after to show a warning. The state is shared by pointer, so a job still running keeps it
 * alive after the timer is gone.
 */
#include "settings/auto_backup_timer.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <memory>

#include "core/safe_after.h"
#include "core/translator.h"
#include "settings/logic/auto_backup.h"
#include "ui/message_box.h"

namespace pos::settings_ui {

namespace {

struct AutoBackupState {
  std::atomic<bool> running{false};
  // One notice per run of failures, not one a minute.
  bool noticed = false;
};

void look_once(QWidget* window, const std::shared_ptr<AutoBackupState>& state) {
  // exchange() returns the old value: a tick that finds a job running gets true and leaves, so two
  // backups do not overlap.
  if (state->running.exchange(true)) return;
  const QPointer<QObject> target(window);
  QThreadPool::globalInstance()->start([target, state] {
    settings::AutoBackupRun run;
    try {
      run = settings::run_auto_backup_if_due();
    } catch (...) {
      // Marks the run as made, or the check below would drop the failure silently.
      run.ran = true;
      run.ok = false;
      run.error = QStringLiteral("unknown error");
    }
    // Cleared before the early return; otherwise every later look would stop at the exchange.
    state->running = false;
    if (!run.ran) return;
    if (!run.ok) std::fprintf(stderr, "Auto backup error: %s\n", run.error.toUtf8().constData());
    _safe_after(target, 0, [target, state, run] {
      if (run.ok) {
        // Rearms the notice: fail, fail, success, fail gives two warnings.
        state->noticed = false;
        return;
      }
      if (state->noticed) return;
      state->noticed = true;
      show_warning(qobject_cast<QWidget*>(target.data()), _(QStringLiteral("warning")),
                   _(QStringLiteral("auto_backup_failed"), {run.error}));
    });
  });
}

}  // namespace

QTimer* start_auto_backups(QWidget* main_window, int check_ms) {
  auto state = std::make_shared<AutoBackupState>();
  auto* timer = new QTimer(main_window);
  timer->setObjectName(QStringLiteral("auto_backup_timer"));
  timer->setInterval(check_ms);
  QObject::connect(timer, &QTimer::timeout, main_window,
                   [main_window, state] { look_once(main_window, state); });
  timer->start();
  _safe_after(main_window, 5000, [main_window, state] { look_once(main_window, state); });
  return timer;
}

}  // namespace pos::settings_ui
