/*
 * Turns the typed form into one suppliers row. The name and the debt are checked before a
 * connection is opened, so refused input never reaches the database. From the connection on, a
 * std::exception becomes a Database result instead of leaving the function.
 */
#include "ui/logic/add_supplier_store.h"

#include <optional>

#include "core/activity_log.h"
#include "core/db.h"
#include "core/text.h"

namespace pos {
namespace {

// Blank counts as absent: "  " becomes NULL, " abc " becomes "abc".
QVariant text_or_null(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QVariant() : QVariant(t);
}

// A default record is what a caller passes when nobody is logged in.
bool is_empty_record(const UserData& user) {
  return user.id == 0 && user.username.isEmpty() && user.full_name.isEmpty() && user.role.isEmpty();
}

}  // namespace

SupplierSaveResult save_new_supplier(const NewSupplierInput& input, const UserData* user) {
  SupplierSaveResult result;
  result.name = input.name.trimmed();
  if (result.name.isEmpty()) {
    result.error = SupplierSaveError::NameMissing;
    return result;
  }
  const QString debt_text = input.debt.trimmed();
  double debt = 0.0;
  if (!debt_text.isEmpty()) {
    const std::optional<double> parsed = parse_amount(debt_text);
    if (!parsed) {
      result.error = SupplierSaveError::DebtNotNumber;
      return result;
    }
    debt = *parsed;
  }

  try {
    db::Connection conn = connect_db();
    // The row and its log entry are one write: a refused log row leaves no supplier behind.
    db::WriteTransaction tx(conn);
    // The parsed debt is bound twice, so debt and opening_debt start out equal.
    conn.execute(QStringLiteral("INSERT INTO suppliers (name, phone, email, address, debt, notes, "
                                "opening_debt, is_synced) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                 {result.name, text_or_null(input.phone), text_or_null(input.email),
                  text_or_null(input.address), debt, text_or_null(input.notes), debt});
    // Read before the log entry is written, because a further insert on this connection would
    // replace the last row id.
    result.id = conn.last_insert_rowid();
    if (user && !is_empty_record(*user)) {
      const QString who = user->full_name.isEmpty() ? QStringLiteral("موظف") : user->full_name;
      log_activity(who, QStringLiteral("إضافة"), QStringLiteral("مورد"), result.name,
                   QStringLiteral("إضافة مورد جديد: ") + result.name, &conn);
    }
    tx.commit();
  } catch (const std::exception& e) {
    result.error = SupplierSaveError::Database;
    result.message = QString::fromUtf8(e.what());
    // The id may already be set when the log entry or the commit fails, and that row is not kept.
    result.id = 0;
  }
  return result;
}

}  // namespace pos
