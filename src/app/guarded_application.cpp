#include "app/guarded_application.h"

#include <cstdio>
#include <exception>

#include "core/db.h"
#include "core/translator.h"
#include "ui/message_box.h"

namespace pos::app {

namespace {

// One box at a time: a failing paint or timer would otherwise stack a box per event.
void tell_user(const QString& text) {
  static bool showing = false;
  if (showing) return;
  showing = true;
  try {
    show_error(QApplication::activeWindow(), _(QStringLiteral("error")), text);
  } catch (...) {
  }
  showing = false;
}

}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const db::DbError& e) {
    std::fprintf(stderr, "Database error reached the event loop: %s\n", e.what());
    tell_user(_(QStringLiteral("action_failed_database"), {QString::fromUtf8(e.what())}));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error reached the event loop: %s\n", e.what());
    tell_user(_(QStringLiteral("action_failed"), {QString::fromUtf8(e.what())}));
  } catch (...) {
    std::fprintf(stderr, "Error reached the event loop: unknown\n");
    tell_user(_(QStringLiteral("action_failed"), {QStringLiteral("?")}));
  }
  return false;
}

}  // namespace pos::app
