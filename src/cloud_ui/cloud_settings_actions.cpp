/*
 * Carries out the actions of the cloud settings through the manager: saving the server texts,
 * testing an address, and showing or hiding a key. Saving reports its outcome before it returns,
 * while the connection test runs in the background and hands its result back through _safe_after.
 * Icons are kept by name in a cache object that the manager owns.
 */
#include "cloud_ui/cloud_settings_actions.h"

#include <QAbstractButton>
#include <QHash>
#include <QLineEdit>
#include <QPointer>

#include "cloud/cloud_sync_manager.h"
#include "cloud/store_settings.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "ui/cloud_icon.h"
#include "ui/message_box.h"

namespace pos::cloud_ui {

namespace {

// Lives as the manager's child, so the icons go with it.
class IconCache : public QObject {
 public:
  explicit IconCache(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("cloud_icon_cache"));
  }
  QHash<QString, QPixmap> icons;
};

}  // namespace

bool save_server_settings(QWidget* owner, CloudSyncManager& manager, const QString& server_text,
                          const QString& website_text) {
  // The optional carries the reason for a refusal, so an empty one means the settings were saved.
  if (const std::optional<QString> reason =
          manager.save_server_settings(server_text, website_text)) {
    show_error(owner, _("error"), *reason);
    return false;
  }
  show_info(owner, _("success"), _("log_settings_saved"));
  return true;
}

void test_server_connection(QWidget* owner, CloudSyncManager& manager,
                            const QString& address_text) {
  const QString address = address_text.trimmed();
  if (address.isEmpty()) return;
  const QPointer<QObject> target(owner);
  // Taken before the work starts and captured by value, so the background task does not touch the
  // manager.
  const cloud::RequestContext context = manager.request_context();
  manager.run_in_background([context, address, target] {
    const cloud::HealthCheck check = cloud::check_server_health(context, address);
    // Message boxes must not be opened from a worker thread, so the task only passes the result
    // on.
    _safe_after(target, 0, [target, check] {
      QWidget* parent = qobject_cast<QWidget*>(target.data());
      switch (check.kind) {
        case cloud::HealthCheck::Kind::Connected:
          show_info(parent, _("success"), _("log_conn_success"));
          break;
        case cloud::HealthCheck::Kind::OtherStatus:
          show_error(parent, _("error"),
                     QStringLiteral("Status: ") + QString::number(check.status));
          break;
        case cloud::HealthCheck::Kind::Failed:
          show_error(parent, _("error"), QStringLiteral("Error: ") + check.error);
          break;
      }
    });
  });
}

void toggle_api_key_visibility(CloudSyncManager& manager, QLineEdit* entry,
                               QAbstractButton* button) {
  const bool masked = entry->echoMode() != QLineEdit::Normal;
  entry->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
  button->setText(QString());
  // The icon follows the new state: a key just revealed gets the lock, one just hidden the eye.
  button->setIcon(QIcon(_get_cloud_icon(
      manager, masked ? QStringLiteral("lock_white") : QStringLiteral("eye_white"))));
}

QPixmap _get_cloud_icon(CloudSyncManager& manager, const QString& name) {
  // IconCache has no Q_OBJECT macro, so qobject_cast cannot be used on it; the child is found by
  // name and its type checked with dynamic_cast.
  auto* cache = dynamic_cast<IconCache*>(
      manager.findChild<QObject*>(QStringLiteral("cloud_icon_cache"), Qt::FindDirectChildrenOnly));
  if (!cache) cache = new IconCache(&manager);
  const auto found = cache->icons.constFind(name);
  if (found != cache->icons.constEnd()) return *found;
  const QPixmap icon = load_cloud_icon(name);
  // Whatever the load returned is kept, even an empty pixmap, so a name is not loaded again.
  cache->icons.insert(name, icon);
  return icon;
}

}  // namespace pos::cloud_ui
