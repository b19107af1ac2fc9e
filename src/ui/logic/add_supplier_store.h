#pragma once
// Storing a supplier typed into the quick add-supplier form.

#include <QString>

#include "core/user.h"

namespace pos {

// The six fields as typed.
struct NewSupplierInput {
  QString name;
  QString phone;
  QString email;
  QString address;
  QString debt;
  QString notes;
};

enum class SupplierSaveError { None, NameMissing, DebtNotNumber, Database };

struct SupplierSaveResult {
  SupplierSaveError error = SupplierSaveError::None;
  QString name;     // trimmed
  qint64 id = 0;    // the new row
  QString message;  // the database's own text for a Database error
  bool ok() const { return error == SupplierSaveError::None; }
};

// Trims every field, refuses an empty name and an opening debt that is not a number (empty is
// 0), and inserts the supplier (empty fields NULL, is_synced 0) with its activity-log row, when
// an employee is given, in one transaction. Nothing is stored unless everything succeeds.
SupplierSaveResult save_new_supplier(const NewSupplierInput& input, const UserData* user);

}  // namespace pos
