#pragma once
// The login check behind the login window: the account lookup, the attempts limit, the upgrade
// of plain-text passwords, the settings a successful login writes, and the employee record.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/user.h"

namespace pos {
namespace db {
class Connection;
}

// Failed attempts per typed user name, and of all names together, kept in the database with the
// time of the last one, so neither a logout nor a restart starts the count again (the process
// keeps its own count when the database cannot be reached). A count whose last failure is older
// than one wait is dropped, so typing ever new names neither escapes the count of all names nor
// grows the table. Time comes from pos::clock.
class LoginThrottle {
 public:
  static constexpr int kFreeFailures = 5;
  // Failures of any names, each within one wait of the one before, before every attempt waits.
  static constexpr int kFreeFailuresOfAllNames = 20;
  static constexpr int kWaitSeconds = 30;

  // Seconds left before the next attempt for `username` is checked; 0 when it may go ahead.
  int wait_seconds(const QString& username) const;
  void record_failure(const QString& username);
  void record_success(const QString& username);
  void clear();

 private:
  struct Entry {
    int failures = 0;
    QDateTime last_failure;
  };
  Entry entry(const QString& username) const;
  int wait_after(const Entry& e, int free_failures) const;
  void record_in_process(const QString& key, const QDateTime& now);
  QHash<QString, Entry> entries_;
};

// The one throttle the login windows share.
LoginThrottle& login_throttle();

struct LoginRequest {
  QString username;  // exactly as typed
  QString password;  // exactly as typed
  QString language;  // "ar", "en" or "fr"
  bool remember = false;
};

enum class LoginOutcome {
  ok,                    // `user` holds the record; settings saved, language switched
  missing_input,         // empty user name or password
  invalid,               // no such account or wrong password (one answer for both)
  throttled,             // too many failures; `wait_seconds` left
  needs_first_password,  // "admin" has no password yet: ask for one
};

struct LoginResult {
  LoginOutcome outcome = LoginOutcome::invalid;
  UserData user;
  int wait_seconds = 0;
};

// Runs one attempt. Database errors while reading the account propagate (db::DbError).
LoginResult check_login(const LoginRequest& request, LoginThrottle& throttle = login_throttle());

// The account whose first password is asked at its first login.
inline constexpr const char* kFirstUseAccount = "admin";

// True while "admin" exists without a password: its first login will ask for one. False when the
// table cannot be read.
bool first_use_account_waiting();

// Stores the hash of `password` for "admin" while it has none. False when the account is gone
// or already has a password (nothing is written then).
bool set_first_admin_password(const QString& password);

// The record from a whole `employees` row, paired with the table's column names in order.
UserData user_from_row(const QStringList& columns, const QVariantList& values);

// The remember-me state saved by the last successful login.
struct RememberedLogin {
  bool remember = false;
  QString username;  // empty when none is stored
};
// Throws db::DbError when the settings cannot be read.
RememberedLogin read_remembered_login();

// The language and remember-me rows a successful login writes, with their fallback.
void save_login_preferences(db::Connection& conn, const QString& language, bool remember,
                            const QString& username);

}  // namespace pos
