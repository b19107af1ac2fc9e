#pragma once
// Optional features switched off on this computer. A feature is on unless its key is listed
// in the "locally_disabled_plugins" setting; nothing is cached, so a switch applies at once.

#include <QString>
#include <QStringList>

namespace pos {

// The listed keys; an unreadable or malformed setting lists none.
QStringList get_locally_disabled_plugins();
// For pages: an unreadable setting leaves every feature on.
bool is_plugin_enabled(const QString& plugin_key);
// For the background services (the cloud sync loop, the top-up polling): an unreadable
// setting counts as off for this call, so a locked database never starts a push or a poll
// that the shop may have switched off.
bool is_plugin_enabled_for_background(const QString& plugin_key);
// Lists or unlists the key. Throws db::DbError when the list cannot be read or written;
// the stored list is then unchanged.
void set_plugin_local_state(const QString& plugin_key, bool enabled);

}  // namespace pos
