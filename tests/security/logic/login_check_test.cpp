/*
 * Runs the login check and its failure throttle against the database of a fresh program folder,
 * with a test clock that is moved by hand. A login test seeds account and settings rows, calls
 * check_login directly or through attempt(), then compares the outcome with what is left in the
 * tables and in the translator. attempt() names no throttle, while the tests on restarts and on
 * many names build their own LoginThrottle, so that a second object has to learn the earlier
 * failures from the database. The permissions test needs none of this and turns a hand-made row
 * into a user.
 */
#include "security/logic/login_check.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "core/translator.h"
#include "security/logic/password_hash.h"
#include "security_fixture.h"

namespace pos {
namespace {

using test::SecurityTest;

class LoginCheckTest : public SecurityTest {
 protected:
  // The default language is French because the fixture starts in English: a saved or switched
  // language then differs from an untouched one. The request takes its fields by position with the
  // language before the tick, so the last two arguments change places here.
  LoginResult attempt(const QString& user, const QString& pass, bool remember = false,
                      const QString& lang = QStringLiteral("fr")) {
    return check_login({user, pass, lang, remember});
  }
};

TEST_F(LoginCheckTest, RightPasswordGivesTheRecordAndSavesTheChoices) {
  const qint64 id = add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw 1")),
                                 QStringLiteral("manager"), QStringLiteral("Sara B"),
                                 QStringLiteral("pos,reports"));
  // Planted so that the empty text expected at the end shows that the login overwrote a remembered
  // password.
  put_setting(QStringLiteral("remembered_pass"), QStringLiteral("old secret"));

  const LoginResult r = attempt(QStringLiteral("sara"), QStringLiteral("pw 1"), true);
  // An ASSERT, because the user's fields below say nothing when the login was refused.
  ASSERT_EQ(r.outcome, LoginOutcome::ok);
  EXPECT_EQ(r.user.id, id);
  EXPECT_EQ(r.user.username, "sara");
  EXPECT_EQ(r.user.role, "manager");
  EXPECT_EQ(r.user.full_name, "Sara B");
  EXPECT_EQ(r.user.permissions, QStringList({"pos", "reports"}));
  EXPECT_EQ(setting("language"), "fr");
  EXPECT_EQ(translator().current_language(), "fr");
  EXPECT_EQ(setting("remember_me"), "1");
  EXPECT_EQ(setting("remembered_user"), "sara");
  // With the tick the row stays and is emptied. A missing row would give nullopt and fail here;
  // that is the result of a login without the tick.
  EXPECT_EQ(setting("remembered_pass"), "");
}

TEST_F(LoginCheckTest, UntickedRememberDropsTheRememberedRows) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  put_setting(QStringLiteral("remembered_user"), QStringLiteral("someone"));
  put_setting(QStringLiteral("remembered_pass"), QStringLiteral("old"));
  ASSERT_EQ(attempt(QStringLiteral("sara"), QStringLiteral("pw"), false).outcome, LoginOutcome::ok);
  // The tick itself is kept as "0" while the other two rows go. EXPECT_FALSE tests the optional,
  // so a row that is present but holds an empty text would fail.
  EXPECT_EQ(setting("remember_me"), "0");
  EXPECT_FALSE(setting("remembered_user"));
  EXPECT_FALSE(setting("remembered_pass"));
}

// Each case asks to be remembered and, by attempt()'s default, for French. A refused login that
// saved its choices would therefore leave a remember_me row or a changed language behind.
TEST_F(LoginCheckTest, RefusedAttemptsWriteNothing) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  add_employee(QStringLiteral("nopass"), std::nullopt);
  add_employee(QStringLiteral("blank"), QString());
  struct Case {
    const char* user;
    const char* pass;
    LoginOutcome want;
  };
  // The six invalid outcomes fall on six different names, so no name comes near the five failures
  // that would turn its next outcome into throttled.
  const Case cases[] = {
      {"", "pw", LoginOutcome::missing_input},
      {"sara", "", LoginOutcome::missing_input},
      {"sara", "PW", LoginOutcome::invalid},
      {"Sara", "pw", LoginOutcome::invalid},   // names are case-sensitive
      {" sara", "pw", LoginOutcome::invalid},  // and never trimmed
      {"ghost", "pw", LoginOutcome::invalid},
      {"nopass", "anything", LoginOutcome::invalid},  // only "admin" gets a first password
      {"blank", "x", LoginOutcome::invalid},
  };
  const QString lang_before = translator().current_language();
  for (const Case& c : cases) {
    EXPECT_EQ(attempt(QString::fromUtf8(c.user), QString::fromUtf8(c.pass), true).outcome, c.want)
        << c.user << "/" << c.pass;
  }
  EXPECT_FALSE(setting("remember_me"));
  // Passes for a missing row as well as for another language; what counts is that the requested
  // one was not saved.
  EXPECT_NE(setting("language"), "fr");
  EXPECT_EQ(translator().current_language(), lang_before);
}

TEST_F(LoginCheckTest, PlainTextPasswordIsStoredHashedAtItsFirstLogin) {
  add_employee(QStringLiteral("old"), QStringLiteral("legacy"));
  // This login compares plain text and then replaces it by a hash. The second login below has to
  // verify against that hash.
  ASSERT_EQ(attempt(QStringLiteral("old"), QStringLiteral("legacy")).outcome, LoginOutcome::ok);
  const QString stored =
      employee_value(QStringLiteral("old"), QStringLiteral("password")).toString();
  EXPECT_TRUE(is_password_hash(stored));
  EXPECT_TRUE(verify_password(QStringLiteral("legacy"), stored));
  EXPECT_EQ(attempt(QStringLiteral("old"), QStringLiteral("legacy")).outcome, LoginOutcome::ok);
  // Two hashes of one password differ by their salts, so an unchanged text means that the second
  // login did not hash again.
  EXPECT_EQ(employee_value(QStringLiteral("old"), QStringLiteral("password")).toString(), stored);
}

TEST_F(LoginCheckTest, AnOlderHashIsStoredAtTodaysRoundsAtItsNextLogin) {
  // Used here for a password because it gives a text that verifies but that
  // is_current_password_hash refuses.
  const QString old = hash_mobile_pin(QStringLiteral("pw"));  // the 100,000-round form
  add_employee(QStringLiteral("sara"), old);
  ASSERT_EQ(attempt(QStringLiteral("sara"), QStringLiteral("bad")).outcome, LoginOutcome::invalid);
  // A wrong password leaves the row alone. Only a login that verified has the right text in hand
  // to hash at the new round count.
  EXPECT_EQ(employee_value(QStringLiteral("sara"), QStringLiteral("password")).toString(), old);
  ASSERT_EQ(attempt(QStringLiteral("sara"), QStringLiteral("pw")).outcome, LoginOutcome::ok);
  const QString stored =
      employee_value(QStringLiteral("sara"), QStringLiteral("password")).toString();
  EXPECT_TRUE(is_current_password_hash(stored));
  EXPECT_TRUE(verify_password(QStringLiteral("pw"), stored));
}

TEST_F(LoginCheckTest, PasswordlessAdminAsksForAFirstPassword) {
  // The fresh database seeds "admin" without a password.
  for (const char* typed : {"", "guess"}) {
    // While the account has no password the typed text does not matter: even an empty one leads to
    // the first password, where for "sara" it would be missing input.
    EXPECT_EQ(attempt(QStringLiteral("admin"), QString::fromUtf8(typed)).outcome,
              LoginOutcome::needs_first_password)
        << typed;
  }
  ASSERT_TRUE(set_first_admin_password(QStringLiteral("n3w")));
  EXPECT_TRUE(is_password_hash(
      employee_value(QStringLiteral("admin"), QStringLiteral("password")).toString()));
  // Once set, it is an ordinary password and cannot be replaced this way.
  EXPECT_FALSE(set_first_admin_password(QStringLiteral("other")));
  // The same empty attempt that asked for a first password above is now ordinary missing input.
  EXPECT_EQ(attempt(QStringLiteral("admin"), QStringLiteral("")).outcome,
            LoginOutcome::missing_input);
  // "other" was refused as a replacement just before, so it must not open the account, and "n3w"
  // still has to.
  EXPECT_EQ(attempt(QStringLiteral("admin"), QStringLiteral("other")).outcome,
            LoginOutcome::invalid);
  const LoginResult r = attempt(QStringLiteral("admin"), QStringLiteral("n3w"));
  ASSERT_EQ(r.outcome, LoginOutcome::ok);
  EXPECT_EQ(r.user.role, "admin");
}

TEST_F(LoginCheckTest, FirstPasswordNeedsTheAccountToExist) {
  {
    // The block closes this connection before the calls below use the database, and the commit is
    // needed because other connections do not see an uncommitted delete.
    db::Connection conn = connect_db();
    conn.execute(QStringLiteral("DELETE FROM employees WHERE username='admin'"));
    conn.commit();
  }
  EXPECT_FALSE(set_first_admin_password(QStringLiteral("x")));
  // Without its row "admin" is treated like an unknown name: the outcome is invalid, not a request
  // for a first password.
  EXPECT_EQ(attempt(QStringLiteral("admin"), QStringLiteral("x")).outcome, LoginOutcome::invalid);
}

// The count is kept with its time in the database: a new process (a fresh throttle) goes on
// with it, and the wait still runs from the last failure.
TEST_F(LoginCheckTest, ARestartDoesNotResetTheFailureCount) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  {
    // The block ends this throttle's life, so nothing it held in memory can reach the next one.
    LoginThrottle before_restart;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(check_login({"sara", "bad", "en", false}, before_restart).outcome,
                LoginOutcome::invalid);
    }
  }
  advance_seconds(10);
  LoginThrottle after_restart;
  const LoginResult r = check_login({"sara", "pw", "en", false}, after_restart);
  EXPECT_EQ(r.outcome, LoginOutcome::throttled);
  // The five failures share one clock time, so 10 seconds later 20 of the 30 are left.
  EXPECT_EQ(r.wait_seconds, 20);
  advance_seconds(20);
  EXPECT_EQ(check_login({"sara", "pw", "en", false}, after_restart).outcome, LoginOutcome::ok);
  EXPECT_EQ(LoginThrottle().wait_seconds("sara"), 0);
}

TEST_F(LoginCheckTest, FiveFailuresMakeEachFurtherAttemptWaitThirtySeconds) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(attempt(QStringLiteral("sara"), QStringLiteral("bad")).outcome,
              LoginOutcome::invalid);
    // The failures fall at seconds 0 to 4 and the clock then stands at 5, so the wait ends at
    // second 34 and 34 - 5 = 29 seconds remain.
    advance_seconds(1);
  }
  // Even the right password waits, and the wait counts from the last failure.
  LoginResult r = attempt(QStringLiteral("sara"), QStringLiteral("pw"));
  EXPECT_EQ(r.outcome, LoginOutcome::throttled);
  EXPECT_EQ(r.wait_seconds, 29);
  advance_seconds(28);
  // The clock is at second 33, one before the end. A throttled attempt is not a new failure: had
  // the one at second 5 restarted the wait, 2 seconds would be left here.
  EXPECT_EQ(attempt(QStringLiteral("sara"), QStringLiteral("pw")).wait_seconds, 1);
  // Another name is not held up.
  EXPECT_EQ(attempt(QStringLiteral("other"), QStringLiteral("x")).outcome, LoginOutcome::invalid);
  advance_seconds(1);
  // Exactly 30 seconds after the last failure the attempt is let through and checked, hence
  // invalid and not throttled. The count is still there, so this one failure is enough to start a
  // full new wait.
  EXPECT_EQ(attempt(QStringLiteral("sara"), QStringLiteral("bad")).outcome, LoginOutcome::invalid);
  r = attempt(QStringLiteral("sara"), QStringLiteral("pw"));
  EXPECT_EQ(r.outcome, LoginOutcome::throttled);
  EXPECT_EQ(r.wait_seconds, 30);
  advance_seconds(30);
  EXPECT_EQ(attempt(QStringLiteral("sara"), QStringLiteral("pw")).outcome, LoginOutcome::ok);
  // A success starts the count again.
  EXPECT_EQ(attempt(QStringLiteral("sara"), QStringLiteral("bad")).outcome, LoginOutcome::invalid);
  // Under the old count the failure just before would have made this attempt wait 30 seconds.
  EXPECT_EQ(attempt(QStringLiteral("sara"), QStringLiteral("pw")).outcome, LoginOutcome::ok);
}

TEST_F(LoginCheckTest, FailuresSprayedOverManyNamesHoldUpEveryName) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  LoginThrottle throttle;
  // Under five failures each, so no name's own count stops them.
  for (int i = 0; i < LoginThrottle::kFreeFailuresOfAllNames; ++i) {
    // Checked before each failure is recorded, so the hold may begin only with the last one of the
    // loop. The failures are one second apart, which leaves no quiet wait in which the common
    // count could start again.
    ASSERT_EQ(throttle.wait_seconds(QStringLiteral("guess%1").arg(i)), 0) << i;
    throttle.record_failure(QStringLiteral("guess%1").arg(i));
    advance_seconds(1);
  }
  // The clock moved one second after the last failure, so 29 seconds remain, even for a name with
  // no failure of its own.
  EXPECT_EQ(throttle.wait_seconds(QStringLiteral("never typed")), 30 - 1);
  const LoginResult r = check_login({"sara", "pw", "en", false}, throttle);
  EXPECT_EQ(r.outcome, LoginOutcome::throttled);
  // A restart keeps the count of all names too.
  EXPECT_EQ(LoginThrottle().wait_seconds(QStringLiteral("sara")), 30 - 1);
  advance_seconds(29);
  EXPECT_EQ(check_login({"sara", "pw", "en", false}, throttle).outcome, LoginOutcome::ok);
}

TEST_F(LoginCheckTest, CountsOlderThanOneWaitAreRemoved) {
  LoginThrottle throttle;
  // All fifty are recorded at one clock time, so they grow old together.
  for (int i = 0; i < 50; ++i) throttle.record_failure(QStringLiteral("name%1").arg(i));
  advance_seconds(LoginThrottle::kWaitSeconds + 1);
  // Nothing but this call comes between the step of the clock and the query, so recording a
  // failure is what clears out the old rows.
  throttle.record_failure(QStringLiteral("last"));
  db::Connection conn = connect_db();
  QStringList kept;
  // The count of all names prints with an empty name in front of the equals sign. The expected
  // list is thus that count and "last", each at 1: the fifty old rows are gone, and the common
  // count is 1, not 51.
  for (const db::Row& row :
       conn.execute(QStringLiteral("SELECT username, failures FROM login_failures "
                                   "ORDER BY username")))
    kept << row.text(0) + QLatin1Char('=') + row.text(1);
  // The count of all names starts again after a quiet wait, as a name's own does.
  EXPECT_EQ(kept, (QStringList{"=1", "last=1"}));
  EXPECT_EQ(throttle.wait_seconds(QStringLiteral("name0")), 0);
}

TEST_F(LoginCheckTest, WithoutALanguageRowTheLanguageStillSwitches) {
  {
    db::Connection conn = connect_db();
    conn.execute(QStringLiteral("DELETE FROM settings WHERE key='language'"));
    conn.commit();
  }
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  ASSERT_EQ(
      attempt(QStringLiteral("sara"), QStringLiteral("pw"), false, QStringLiteral("en")).outcome,
      LoginOutcome::ok);
  // The login does not create the missing row; it is still absent afterwards.
  EXPECT_FALSE(setting("language"));
  EXPECT_EQ(translator().current_language(), "en");
}

TEST(UserFromRow, PermissionsAreCutAtEveryComma) {
  const QStringList cols = {"id", "username", "password", "role", "full_name", "permissions"};
  struct Case {
    QVariant stored;
    QStringList want;
  };
  // Nothing is trimmed or dropped: "pos, products" keeps its blank, and "pos,,users," gives four
  // entries, two of them empty. An empty or NULL column gives a list with one empty text, not an
  // empty list.
  const Case cases[] = {
      {QStringLiteral("pos,products,inventory,customers,suppliers,reports"),
       {"pos", "products", "inventory", "customers", "suppliers", "reports"}},
      {QStringLiteral("pos, products"), {"pos", " products"}},
      {QStringLiteral("pos,,users,"), {"pos", "", "users", ""}},
      {QStringLiteral(""), {""}},
      {QVariant(), {""}},
  };
  for (const Case& c : cases) {
    // Values are matched to the column names by position, so both lists must keep the same order.
    const UserData u =
        user_from_row(cols, {qint64(7), QStringLiteral("u"), QStringLiteral("secret"),
                             QStringLiteral("cashier"), QStringLiteral("N"), c.stored});
    EXPECT_EQ(u.permissions, c.want) << c.stored.toString().toStdString();
    EXPECT_EQ(u.id, 7);
  }
  // An old table without the column gives "pos".
  const UserData old = user_from_row(cols.mid(0, 5), {qint64(2), "u", "p", "admin", "A"});
  EXPECT_EQ(old.permissions, QStringList({"pos"}));
  EXPECT_EQ(old.role, "admin");
}

TEST_F(LoginCheckTest, RememberedLoginNeedsTheTick) {
  struct Case {
    // nullopt means that the row is not inserted at all, which is not the same as a stored "0".
    std::optional<QString> remember;
    std::optional<QString> user;
    bool want_tick;
    QString want_user;
  };
  // The tick decides alone: "1" without a name still gives the tick and an empty name, and a
  // stored name without the tick is not returned.
  const Case cases[] = {
      {QStringLiteral("1"), QStringLiteral("sara"), true, QStringLiteral("sara")},
      {QStringLiteral("1"), std::nullopt, true, QString()},
      {QStringLiteral("0"), QStringLiteral("sara"), false, QString()},
      {std::nullopt, QStringLiteral("sara"), false, QString()},
  };
  for (const Case& c : cases) {
    db::Connection conn = connect_db();
    // The rows of the previous case are removed first, so that a nullopt case really runs without
    // its row.
    conn.execute(
        QStringLiteral("DELETE FROM settings WHERE key IN ('remember_me', "
                       "'remembered_user')"));
    if (c.remember)
      conn.execute(QStringLiteral("INSERT INTO settings VALUES ('remember_me', ?)"), {*c.remember});
    if (c.user)
      conn.execute(QStringLiteral("INSERT INTO settings VALUES ('remembered_user', ?)"), {*c.user});
    // read_remembered_login is not handed this connection, so the rows must be committed before it
    // is called.
    conn.commit();
    const RememberedLogin got = read_remembered_login();
    EXPECT_EQ(got.remember, c.want_tick);
    EXPECT_EQ(got.username, c.want_user);
  }
}

}  // namespace
}  // namespace pos
