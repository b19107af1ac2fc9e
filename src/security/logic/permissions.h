#pragma once
// Roles and permission keys of employee accounts, in their stored order.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

#include "core/user.h"

namespace pos {

// Stored in this order, joined by ",".
inline constexpr std::array<const char*, 10> kPermissionKeys = {
    "pos",        "products", "inventory", "customers", "suppliers",
    "web_orders", "reports",  "users",     "settings",  "manufacturing"};

// The only roles an account can be given; "admin" opens every page.
inline constexpr std::array<const char*, 3> kEmployeeRoles = {"admin", "manager", "cashier"};

QStringList permission_keys();
QStringList employee_roles();
bool is_employee_role(const QString& role);

// The keys of `ticked` that are permission keys, in the stored order, joined by ",".
QString permissions_text(const QStringList& ticked);
// Keys of a stored `permissions` value for the dialog's boxes: NULL or "" gives none; parts are
// compared untrimmed.
QStringList stored_permission_keys(const QVariant& stored);

// The employees page: administrators and holders of "users".
bool can_manage_employees(const UserData& user);

}  // namespace pos
