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

ShellOpener& url_opener_slot() {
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

bool is_web_address(const QString& url) {
  const QUrl parsed(url.trimmed(), QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  return parsed.isValid() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !parsed.host().isEmpty();
}

void open_url(const QString& url) {
  // An address from outside (a server's answer) must never start a program or open a file.
  if (!is_web_address(url)) throw ShellOpenError("Not a web address");
  if (const ShellOpener& opener = url_opener_slot()) {
    opener(url.trimmed());
    return;
  }
  if (!QDesktopServices::openUrl(QUrl(url.trimmed(), QUrl::StrictMode)))
    throw ShellOpenError(QStringLiteral("Could not open %1").arg(url).toStdString());
}

ShellOpener set_url_opener(ShellOpener opener) {
  return std::exchange(url_opener_slot(), std::move(opener));
}

}  // namespace pos::platform
