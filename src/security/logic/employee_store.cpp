#include "security/logic/employee_store.h"

#include <exception>

#include "core/clock.h"
#include "core/db.h"
#include "core/translator.h"
#include "security/logic/password_hash.h"
#include "security/logic/permissions.h"

namespace pos {
namespace {

const QString kAdmin = QStringLiteral("admin");

SaveEmployeeResult status(SaveEmployeeStatus s, const QString& error = {}) { return {s, error}; }

}  // namespace

std::vector<EmployeeListRow> list_employees() {
  db::Connection conn = connect_db();
  std::vector<EmployeeListRow> out;
  for (const db::Row& r :
       conn.execute(QStringLiteral("SELECT full_name, username, role FROM employees"))) {
    out.push_back({r.text(0), r.text(1), r.text(2)});
  }
  return out;
}

QString role_display_text(const QString& role) {
  if (is_employee_role(role)) return _(role + QStringLiteral("_role"));
  return role;
}

std::optional<EmployeeRecord> load_employee(const QString& username) {
  db::Connection conn = connect_db();
  const auto row =
      conn.fetch_one(QStringLiteral("SELECT full_name, username, role, permissions FROM employees "
                                    "WHERE username=?"),
                     {username});
  if (!row) return std::nullopt;
  return EmployeeRecord{row->text(0), row->text(1), row->text(2),
                        stored_permission_keys((*row)[3])};
}

bool is_valid_pin(const QString& pin) {
  const QList<uint> code_points = pin.toUcs4();
  if (code_points.size() < 4 || code_points.size() > 6) return false;
  for (uint c : code_points) {
    if (QChar::digitValue(char32_t(c)) < 0) return false;
  }
  return true;
}

SaveEmployeeResult save_employee(const EmployeeForm& form,
                                 const std::optional<QString>& edit_username,
                                 const UserData& actor) {
  const bool editing = edit_username && !edit_username->isEmpty();
  const QString username = editing ? *edit_username : form.username;
  if (form.full_name.isEmpty() || username.isEmpty()) {
    return status(SaveEmployeeStatus::missing_name);
  }
  const QString pin = form.pin.trimmed();
  if (!pin.isEmpty() && !is_valid_pin(pin)) return status(SaveEmployeeStatus::bad_pin);
  if (!is_employee_role(form.role)) return status(SaveEmployeeStatus::bad_role);
  if (!can_manage_employees(actor) || (form.role == kAdmin && !actor.is_admin())) {
    return status(SaveEmployeeStatus::not_allowed);
  }
  if (!editing && form.password.isEmpty()) return status(SaveEmployeeStatus::missing_password);

  const QString pin_hash = pin.isEmpty() ? QString() : hash_mobile_pin(pin);
  const QString perms = permissions_text(form.permissions);

  try {
    db::Connection conn = connect_db();
    const QString updated_at = clock::now_stamp();
    if (editing) {
      const auto current =
          conn.fetch_one(QStringLiteral("SELECT role FROM employees WHERE username=?"), {username});
      if (!current) return status(SaveEmployeeStatus::not_found);
      if (current->text(0) == kAdmin && !actor.is_admin()) {
        return status(SaveEmployeeStatus::not_allowed);
      }
      QStringList sets = {QStringLiteral("full_name=?"), QStringLiteral("role=?"),
                          QStringLiteral("permissions=?"), QStringLiteral("updated_at=?")};
      db::Params values = {form.full_name, form.role, perms, updated_at};
      if (!form.password.isEmpty()) {
        sets << QStringLiteral("password=?");
        values << hash_password(form.password);
      }
      if (!pin_hash.isEmpty()) {
        sets << QStringLiteral("mobile_pin_hash=?");
        values << pin_hash;
      }
      values << username;
      conn.execute(QStringLiteral("UPDATE employees SET ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE username=?"),
                   values);
      // The row can vanish between the read and the write.
      if (conn.changes() == 0) return status(SaveEmployeeStatus::not_found);
    } else {
      conn.execute(QStringLiteral("INSERT INTO employees (full_name, username, password, role, "
                                  "permissions, mobile_pin_hash, updated_at) "
                                  "VALUES (?,?,?,?,?,?,?)"),
                   {form.full_name, username, hash_password(form.password), form.role, perms,
                    pin_hash.isEmpty() ? QVariant() : QVariant(pin_hash), updated_at});
    }
    conn.commit();
  } catch (const std::exception& e) {
    return status(SaveEmployeeStatus::failed, QString::fromUtf8(e.what()));
  }
  return status(SaveEmployeeStatus::saved);
}

}  // namespace pos
