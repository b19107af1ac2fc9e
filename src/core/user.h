#pragma once
// The employee record handed from the login to the main window and every page.

#include <QString>
#include <QStringList>

namespace pos {

struct UserData {
  qint64 id = 0;
  QString username;
  QString role;  // "admin", "manager" or "cashier"
  QString full_name;
  QStringList permissions;

  bool is_admin() const { return role == QLatin1String("admin"); }
  bool has_permission(const QString& key) const { return permissions.contains(key); }
};

}  // namespace pos
