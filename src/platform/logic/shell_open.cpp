#include "platform/logic/shell_open.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

namespace pos::platform {
namespace {

ShellOpener& opener_slot() {
  static ShellOpener opener;
  return opener;
}

void system_open(const QString& path) {
  if (path.isEmpty()) throw ShellOpenError("No file to open");
  // On Windows this goes through the shell's "open" verb, elsewhere through the desktop's
  // default-application handler.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    throw ShellOpenError(QStringLiteral("Could not open %1").arg(path).toStdString());
}

}  // namespace

void shell_open(const QString& path) {
  if (const ShellOpener& opener = opener_slot()) {
    opener(path);
    return;
  }
  system_open(path);
}

ShellOpener set_shell_opener(ShellOpener opener) {
  return std::exchange(opener_slot(), std::move(opener));
}

}  // namespace pos::platform
