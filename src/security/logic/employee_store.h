#pragma once
// Reads and writes of employee accounts for the employees page and its dialog.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/user.h"

namespace pos {

struct EmployeeListRow {
  QString full_name;
  QString username;
  QString role;
};

// Every account, in creation order.
std::vector<EmployeeListRow> list_employees();

// The role as the page shows it: the three roles translated, any other text as stored.
QString role_display_text(const QString& role);

struct EmployeeRecord {
  QString full_name;
  QString username;
  QString role;
  QStringList permissions;  // stored keys, untrimmed; none for NULL or ""
};

// The account named `username`; nullopt when there is none.
std::optional<EmployeeRecord> load_employee(const QString& username);

struct EmployeeForm {
  QString full_name;  // as typed
  QString username;   // as typed; ignored when editing
  QString password;   // as typed; empty keeps the current one when editing
  QString pin;        // trimmed before it is checked; empty keeps the current one when editing
  QString role;
  QStringList permissions;  // ticked keys, any order
};

enum class SaveEmployeeStatus {
  saved,
  missing_name,      // full name or user name empty
  bad_pin,           // not 4 to 6 digits
  bad_role,          // not one of the three roles
  not_allowed,       // the acting employee may not make this change
  missing_password,  // a new account needs one
  not_found,         // the edited account no longer exists
  failed,            // database error; `error` holds its message
};

struct SaveEmployeeResult {
  SaveEmployeeStatus status = SaveEmployeeStatus::failed;
  QString error;
};

// 4 to 6 characters, each a digit in the Unicode sense (Arabic-Indic digits included).
bool is_valid_pin(const QString& pin);

// Creates the account (edit_username empty) or updates the account `edit_username`, on behalf
// of `actor`: only an administrator creates or edits an administrator account or gives the
// role. Passwords and PINs are stored hashed.
SaveEmployeeResult save_employee(const EmployeeForm& form,
                                 const std::optional<QString>& edit_username,
                                 const UserData& actor);

}  // namespace pos
