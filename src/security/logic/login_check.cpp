/*
 * Decides a login attempt, from the typed name and password to the employee record. check_login
 * asks the throttle for a wait, reads the account row and verifies the password, then either
 * counts the failure or upgrades the hash, saves the preferences, switches the language and clears
 * the name's count. The throttle keeps its counts twice, in the login_failures table and in a map
 * of this process, which is read only when the database fails. While the first-use account has no
 * password, check_login stops early and set_first_admin_password stores one.
 */
#include "security/logic/login_check.h"

#include <QMap>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>

#include "core/clock.h"
#include "core/db.h"
#include "core/translator.h"
#include "security/logic/password_hash.h"

namespace pos {
namespace {

std::optional<QString> stored_text(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  return value.toString();
}

// NULL and "" count alike here, as in the WHERE clause of set_first_admin_password. If the two
// differed, the window could ask for a first password that the update then refuses.
bool has_no_password(const QVariant& stored) {
  return stored.isNull() || stored.toString().isEmpty();
}

// Called from catch blocks, where an exception out of the rollback would replace the failure being
// handled and reach the caller.
void quiet_rollback(db::Connection& conn) {
  try {
    conn.rollback();
  } catch (const std::exception&) {
  }
}

// A plain-text password or an older hash matched: store today's hash. A failure leaves the old
// row for a later login; it must not block this one.
void upgrade_password(db::Connection& conn, qint64 id, const QString& password) {
  try {
    conn.execute(QStringLiteral("UPDATE employees SET password=? WHERE id=?"),
                 {hash_password(password), id});
    // Committed on its own, so a rollback in save_login_preferences, which uses the same
    // connection next, cannot undo the new hash.
    conn.commit();
  } catch (const std::exception& e) {
    quiet_rollback(conn);
    std::fprintf(stderr, "Password upgrade failed: %s\n", e.what());
  }
}

// Failed attempts outlive the process: a restart does not give a guesser a fresh count.
const QString kFailuresTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS login_failures (username TEXT PRIMARY KEY, failures INTEGER NOT "
    "NULL, last_failure TEXT NOT NULL)");

// The row that counts the failures of every name: the login refuses an empty name before it
// is counted, so no typed name is this one.
const QString kAllNames = QStringLiteral("");

void print_throttle_error(const std::exception& e) {
  std::fprintf(stderr, "Login attempts store failed: %s\n", e.what());
}

}  // namespace

// A name without a row gives the default entry: no failures and no time, which wait_after turns
// into no wait.
LoginThrottle::Entry LoginThrottle::entry(const QString& username) const {
  try {
    db::Connection conn = connect_db();
    // A read can come before the first recorded failure. Without the table the select would throw
    // and the in-process count would answer instead.
    conn.execute(kFailuresTable);
    const auto row = conn.fetch_one(
        QStringLiteral("SELECT failures, last_failure FROM login_failures WHERE username=?"),
        {username});
    if (!row) return {};
    return {static_cast<int>(row->integer(0)), clock::parse_stamp(row->text(1))};
  } catch (const std::exception& e) {
    // Without the database the count of this process still holds.
    print_throttle_error(e);
    return entries_.value(username);
  }
}

// Example with 5 free failures: the fifth came 12.4 s ago, so 17,600 ms of the 30 s are left and
// the result is 18.
int LoginThrottle::wait_after(const Entry& e, int free_failures) const {
  if (e.failures < free_failures) return 0;
  // Enough failures without a valid time count as if the last one happened now, which gives the
  // full wait.
  const qint64 elapsed_ms = e.last_failure.isValid() ? e.last_failure.msecsTo(clock::now()) : 0;
  const qint64 left_ms = qint64(kWaitSeconds) * 1000 - elapsed_ms;
  if (left_ms <= 0) return 0;
  // A clock set back must not lock the account for longer than one wait.
  if (left_ms > qint64(kWaitSeconds) * 1000) return kWaitSeconds;
  // Rounds up: 1 ms left still gives 1, since the caller takes 0 as leave to go ahead.
  return static_cast<int>((left_ms + 999) / 1000);
}

// The longer of the two waits holds, so a name with no failures of its own still waits once all
// names together reach 20.
int LoginThrottle::wait_seconds(const QString& username) const {
  return std::max(wait_after(entry(username), kFreeFailures),
                  wait_after(entry(kAllNames), kFreeFailuresOfAllNames));
}

// Follows the table's rule in memory: a gap of more than 30 s restarts the count, so 4 failures
// and then one 31 s later leave 1, not 5.
void LoginThrottle::record_in_process(const QString& key, const QDateTime& now) {
  Entry& kept = entries_[key];
  if (kept.last_failure.isValid() && kept.last_failure.secsTo(now) > kWaitSeconds)
    kept.failures = 0;
  ++kept.failures;
  kept.last_failure = now;
}

void LoginThrottle::record_failure(const QString& username) {
  const QDateTime now = clock::now();
  // Memory first: the count is then kept even when the database part below throws.
  record_in_process(username, now);
  record_in_process(kAllNames, now);
  try {
    db::Connection conn = connect_db();
    conn.execute(kFailuresTable);
    // Runs before the counting, so a name whose last failure has expired starts again at 1. The
    // stamps are compared as text, which needs a stamp format that sorts in time order.
    conn.execute(QStringLiteral("DELETE FROM login_failures WHERE last_failure < ?"),
                 {clock::stamp(now.addSecs(-kWaitSeconds))});
    // A new key starts at 1. An existing one is raised inside the database, not from a value read
    // earlier, so another process's failures are not overwritten.
    for (const QString& key : {username, kAllNames}) {
      conn.execute(QStringLiteral("INSERT INTO login_failures (username, failures, last_failure) "
                                  "VALUES (?, 1, ?) ON CONFLICT(username) DO UPDATE SET "
                                  "failures = failures + 1, last_failure = excluded.last_failure"),
                   {key, clock::stamp(now)});
    }
    conn.commit();
  } catch (const std::exception& e) {
    print_throttle_error(e);
  }
}

// Only this name's count goes. The count of all names stays until it expires, so logging in to one
// account does not reset the limit for the others.
void LoginThrottle::record_success(const QString& username) {
  entries_.remove(username);
  try {
    db::Connection conn = connect_db();
    conn.execute(kFailuresTable);
    conn.execute(QStringLiteral("DELETE FROM login_failures WHERE username=?"), {username});
    conn.commit();
  } catch (const std::exception& e) {
    print_throttle_error(e);
  }
}

void LoginThrottle::clear() {
  entries_.clear();
  try {
    db::Connection conn = connect_db();
    conn.execute(kFailuresTable);
    conn.execute(QStringLiteral("DELETE FROM login_failures"));
    conn.commit();
  } catch (const std::exception& e) {
    print_throttle_error(e);
  }
}

// Built at the first call and kept until the program ends, so the in-process counts outlive a
// login window.
LoginThrottle& login_throttle() {
  static LoginThrottle throttle;
  return throttle;
}

// Names and values are paired by position, up to the shorter list. An absent column gives 0 or
// empty text, except permissions, which falls back to "pos"; a NULL there counts as "", not as
// absent.
UserData user_from_row(const QStringList& columns, const QVariantList& values) {
  QMap<QString, QVariant> row;
  const qsizetype n = std::min(columns.size(), values.size());
  for (qsizetype i = 0; i < n; ++i) row.insert(columns[i], values[i]);

  UserData user;
  user.id = row.value(QStringLiteral("id")).toLongLong();
  user.username = row.value(QStringLiteral("username")).toString();
  user.role = row.value(QStringLiteral("role")).toString();
  user.full_name = row.value(QStringLiteral("full_name")).toString();
  // Cut at every ",", nothing trimmed or dropped: "" gives one empty key.
  const QString perms = row.contains(QStringLiteral("permissions"))
                            ? row.value(QStringLiteral("permissions")).toString()
                            : QStringLiteral("pos");
  user.permissions = perms.split(QLatin1Char(','));
  return user;
}

// Tries twice. The first round expects the settings table; if it throws, its partial work is
// rolled back and the second round creates the table and writes the rows anew. Neither failure
// reaches the caller, so a login goes on without saved preferences.
void save_login_preferences(db::Connection& conn, const QString& language, bool remember,
                            const QString& username) {
  const QString remember_text = remember ? QStringLiteral("1") : QStringLiteral("0");
  try {
    // The language is changed where it is kept, never added.
    update_setting(conn, QStringLiteral("language"), language);
    set_setting(conn, QStringLiteral("remember_me"), remember_text);
    if (remember) {
      set_setting(conn, QStringLiteral("remembered_user"), username);
      // Older versions kept the password here; it is always overwritten with nothing.
      set_setting(conn, QStringLiteral("remembered_pass"), QString());
    } else {
      remove_settings(conn, {QStringLiteral("remembered_user"), QStringLiteral("remembered_pass")});
    }
    conn.commit();
    return;
  } catch (const std::exception& e) {
    quiet_rollback(conn);
    std::fprintf(stderr, "Saving login preferences failed: %s\n", e.what());
  }
  try {
    conn.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, "
                       "value TEXT)"));
    // set_setting here, unlike above: a table just created has no language row to update.
    set_setting(conn, QStringLiteral("language"), language);
    set_setting(conn, QStringLiteral("remember_me"), remember_text);
    // Nothing is removed when remember is off, because read_remembered_login looks at the user
    // name only while remember_me is "1".
    if (remember) {
      set_setting(conn, QStringLiteral("remembered_user"), username);
      set_setting(conn, QStringLiteral("remembered_pass"), QString());
    }
    conn.commit();
  } catch (const std::exception&) {
    quiet_rollback(conn);
  }
}

LoginResult check_login(const LoginRequest& request, LoginThrottle& throttle) {
  LoginResult result;
  const QString& name = request.username;
  const bool first_use_name = name == QLatin1String(kFirstUseAccount);
  // The first-use account may pass with an empty password, as it may have none yet. Once the row
  // shows that it has one, the empty input is refused further down.
  if (name.isEmpty() || (request.password.isEmpty() && !first_use_name)) {
    result.outcome = LoginOutcome::missing_input;
    return result;
  }
  // Checked before the account is read, and a throttled attempt is not recorded, so trying during
  // the wait does not lengthen it.
  if (const int wait = throttle.wait_seconds(name); wait > 0) {
    result.outcome = LoginOutcome::throttled;
    result.wait_seconds = wait;
    return result;
  }

  db::Connection conn = connect_db();
  const QStringList columns = conn.table_columns(QStringLiteral("employees"));
  const std::optional<db::Row> row =
      conn.fetch_one(QStringLiteral("SELECT * FROM employees WHERE username=?"), {name});
  // indexOf gives -1 when there is no such column; `stored` then stays null and the password check
  // refuses.
  const int password_col = static_cast<int>(columns.indexOf(QStringLiteral("password")));
  const QVariant stored =
      row && password_col >= 0 && password_col < row->size() ? (*row)[password_col] : QVariant();

  // Must come before the test for an empty password, or the first login would end as missing
  // input. It is not counted as a failure.
  if (row && first_use_name && has_no_password(stored)) {
    result.outcome = LoginOutcome::needs_first_password;
    return result;
  }
  if (request.password.isEmpty()) {
    result.outcome = LoginOutcome::missing_input;
    return result;
  }
  // Every refusal costs one derivation at today's rounds, so the answer's delay does not tell
  // whether the name exists, has no password or still has an older hash.
  const QString stored_value = stored.toString();
  const bool current = row && is_current_password_hash(stored_value);
  if (!current) verify_against_dummy(request.password);
  if (!row || !verify_password(request.password, stored_text(stored))) {
    throttle.record_failure(name);
    result.outcome = LoginOutcome::invalid;
    return result;
  }
  const UserData user = user_from_row(columns, row->values());
  // The typed text has just been verified, so its hash can replace the stored value without
  // changing the password.
  if (!current) upgrade_password(conn, user.id, request.password);

  save_login_preferences(conn, request.language, request.remember, name);
  translator().set_language(request.language);
  throttle.record_success(name);
  result.outcome = LoginOutcome::ok;
  result.user = user;
  return result;
}

bool first_use_account_waiting() {
  try {
    db::Connection conn = connect_db();
    const auto row =
        conn.fetch_one(QStringLiteral("SELECT password FROM employees WHERE username=?"),
                       {QString::fromLatin1(kFirstUseAccount)});
    // No row means no such account, which is not the same as an account without a password.
    return row && row->size() > 0 && has_no_password((*row)[0]);
  } catch (const std::exception&) {
    return false;
  }
}

bool set_first_admin_password(const QString& password) {
  db::Connection conn = connect_db();
  // The test for "no password yet" is part of the update, so of two windows setting a first
  // password the later one changes no row and gets false.
  conn.execute(QStringLiteral("UPDATE employees SET password=? WHERE username=? AND "
                              "(password IS NULL OR password='')"),
               {hash_password(password), QString::fromLatin1(kFirstUseAccount)});
  if (conn.changes() != 1) return false;
  conn.commit();
  return true;
}

RememberedLogin read_remembered_login() {
  RememberedLogin out;
  out.remember = get_setting(QStringLiteral("remember_me")) == QLatin1String("1");
  if (out.remember) out.username = get_setting(QStringLiteral("remembered_user"));
  return out;
}

}  // namespace pos
