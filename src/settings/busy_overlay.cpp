/*
 * Shows a dialog the user cannot dismiss and runs work behind it on a pool thread. The work hands
 * back a function for the interface thread, and an exception becomes a call of on_error on that
 * same path.
 */
#include "settings/busy_overlay.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "settings/settings_style.h"
#include "ui/fonts.h"

namespace pos::settings_ui {

BusyOverlay::BusyOverlay(QWidget* parent, const QString& title)
    : ModalWindow(parent, title, 420, 180) {
  setObjectName(QStringLiteral("busy_overlay"));
  // The override of close_modal does nothing, so a visible close button would be dead.
  btn_close()->hide();
  auto* text = new TextLabel(_(QStringLiteral("backup_busy")), this);
  text->setObjectName(QStringLiteral("busy_text"));
  text->setFont(cairo_font(13));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  content_layout()->addWidget(text, 1);
}

// The qualified name skips the empty override and reaches the base class, which really closes.
void BusyOverlay::finish() { ModalWindow::close_modal(); }

}  // namespace pos::settings_ui

#include <QPointer>
#include <QThreadPool>
#include <cstdio>
#include <exception>

#include "core/safe_after.h"

namespace pos::settings_ui {

void run_behind_overlay(QWidget* anchor, const QString& title, const char* error_prefix,
                        std::function<std::function<void()>()> work,
                        std::function<void(const QString&)> on_error) {
  QWidget* window = anchor->window();
  auto* overlay = new BusyOverlay(anchor, title);
  // Both are guarded because the window or the overlay may be gone before the work ends.
  const QPointer<QObject> target(window);
  const QPointer<BusyOverlay> guard(overlay);
  // A copy, so the worker does not depend on the caller's buffer.
  const std::string prefix = error_prefix;
  QThreadPool::globalInstance()->start(
      [target, guard, prefix, work = std::move(work), on_error = std::move(on_error)] {
        std::function<void()> next;
        try {
          next = work();
        } catch (const std::exception& e) {
          std::fprintf(stderr, "%s%s\n", prefix.c_str(), e.what());
          const QString message = QString::fromUtf8(e.what());
          next = [on_error, message] { on_error(message); };
        } catch (...) {
          std::fprintf(stderr, "%sunknown error\n", prefix.c_str());
          next = [on_error] { on_error(QStringLiteral("unknown error")); };
        }
        _safe_after(target, 0, [guard, next] {
          if (guard) guard->finish();
          // An empty function is allowed: the overlay just closes.
          if (next) next();
        });
      });
}

}  // namespace pos::settings_ui
