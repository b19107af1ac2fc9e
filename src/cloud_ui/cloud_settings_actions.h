#pragma once
// What the cloud settings page's buttons do on the user-interface thread: save and test the
// server addresses, show or mask the API key, and the small icons of those buttons.

#include <QPixmap>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace pos {
class CloudSyncManager;
}

namespace pos::cloud_ui {

// Stores both addresses; the success box only once both rows hold them, else the reason in an
// error box. Boxes are owned by `owner`. False when they were not stored.
bool save_server_settings(QWidget* owner, CloudSyncManager& manager, const QString& server_text,
                          const QString& website_text);
// A blank address does nothing. Otherwise checks the typed address off this thread and shows
// the outcome in a box while `owner` lives.
void test_server_connection(QWidget* owner, CloudSyncManager& manager, const QString& address_text);
// The eye button: shows the masked key (the user's own reveal) or masks it again.
void toggle_api_key_visibility(CloudSyncManager& manager, QLineEdit* entry,
                               QAbstractButton* button);
// The icon of that name, read from disk once per manager; a missing one stays null and is not
// looked for again.
QPixmap _get_cloud_icon(CloudSyncManager& manager, const QString& name);

}  // namespace pos::cloud_ui
