/*
 * Gives the fixed roles and permission keys as Qt lists and converts permissions between a list
 * and the comma-joined text that is stored.
 */
#include "security/logic/permissions.h"

namespace pos {
namespace {

template <std::size_t N>
QStringList to_list(const std::array<const char*, N>& items) {
  QStringList out;
  for (const char* item : items) out << QString::fromLatin1(item);
  return out;
}

}  // namespace

QStringList permission_keys() { return to_list(kPermissionKeys); }

QStringList employee_roles() { return to_list(kEmployeeRoles); }

bool is_employee_role(const QString& role) { return employee_roles().contains(role); }

// Walks the known keys, not the ticked ones, which drops duplicates and unknown keys: "reports",
// "pos", "x" give "pos,reports".
QString permissions_text(const QStringList& ticked) {
  QStringList out;
  for (const QString& key : permission_keys()) {
    if (ticked.contains(key)) out << key;
  }
  return out.join(QLatin1Char(','));
}

QStringList stored_permission_keys(const QVariant& stored) {
  const QString text = stored.isNull() ? QString() : stored.toString();
  // Splitting "" would give one empty key instead of none.
  if (text.isEmpty()) return {};
  return text.split(QLatin1Char(','));
}

bool can_manage_employees(const UserData& user) {
  return user.is_admin() || user.has_permission(QStringLiteral("users"));
}

}  // namespace pos
