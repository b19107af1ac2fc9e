/*
 * Tests how employee accounts are saved, loaded and listed, and how PINs, roles and permissions
 * are checked and stored. Most tests fill an EmployeeForm and pass it to save_employee() with the
 * acting user and, for an edit, the username of the existing account; without that username a new
 * account is made. They then compare the returned status and read the row back. The form checks
 * run in a fixed order, so cases with two faults at once show which is reported first.
 */
#include "security/logic/employee_store.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "core/translator.h"
#include "security/logic/password_hash.h"
#include "security/logic/permissions.h"
#include "security_fixture.h"

namespace pos {
namespace {

using test::admin_user;
using test::manager_with_users;
using test::SecurityTest;

class EmployeeStoreTest : public SecurityTest {
 protected:
  // Gives a form that saves as it stands, apart from the username; each test then spoils or
  // changes just the part it is about. The PIN is left empty, which is allowed.
  static EmployeeForm form(const QString& user, const QString& role = QStringLiteral("cashier"),
                           const QString& password = QStringLiteral("pw")) {
    return {QStringLiteral("Full Name"), user, password, QString(), role, {"pos"}};
  }
  qint64 employee_count() {
    return connect_db().scalar(QStringLiteral("SELECT COUNT(*) FROM employees")).toLongLong();
  }
};

TEST_F(EmployeeStoreTest, NewAccountIsStoredWithHashesAndKeysInFixedOrder) {
  EmployeeForm f = form(QStringLiteral("nadia"));
  f.full_name = QStringLiteral("  ");  // spaces only are accepted as typed
  f.pin = QStringLiteral(" ١٢٣٤ ");
  // Given out of order and with an unknown key: the stored text keeps the known keys only, in the
  // order of permission_keys().
  f.permissions = {"users", "reports", "pos", "unknown", "manufacturing"};
  ASSERT_EQ(save_employee(f, std::nullopt, admin_user()).status, SaveEmployeeStatus::saved);

  const auto row = connect_db().fetch_one(
      QStringLiteral("SELECT full_name, password, role, permissions, mobile_pin_hash, updated_at "
                     "FROM employees WHERE username='nadia'"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(0), "  ");
  EXPECT_TRUE(verify_password(QStringLiteral("pw"), row->text(1)));
  EXPECT_EQ(row->text(2), "cashier");
  EXPECT_EQ(row->text(3), "pos,reports,users,manufacturing");
  EXPECT_TRUE(verify_password(QStringLiteral("١٢٣٤"), row->text(4)));  // trimmed, digits kept
  // The digits are not converted before hashing, so the same number typed in ASCII digits does not
  // match.
  EXPECT_FALSE(verify_password(QStringLiteral("1234"), row->text(4)));
  // The fixture's clock stands at this time until a test advances it.
  EXPECT_EQ(row->text(5), "2026-03-01 09:00:00");
  // Listed last, in creation order.
  EXPECT_EQ(list_employees().back().username, "nadia");
}

TEST_F(EmployeeStoreTest, RefusalsComeInOrderAndWriteNothing) {
  struct Case {
    const char* what;
    EmployeeForm form;
    SaveEmployeeStatus want;
  };
  EmployeeForm no_name = form(QStringLiteral("a"));
  no_name.full_name.clear();
  no_name.pin = QStringLiteral("12");  // the name is looked at first
  EmployeeForm no_user = form(QString());
  // The empty password is the second fault here; bad_pin must be reported before it.
  EmployeeForm short_pin = form(QStringLiteral("a"), QStringLiteral("cashier"), QString());
  short_pin.pin = QStringLiteral("123");  // before the missing password
  EmployeeForm long_pin = form(QStringLiteral("a"));
  long_pin.pin = QStringLiteral("1234567");
  EmployeeForm letter_pin = form(QStringLiteral("a"));
  letter_pin.pin = QStringLiteral("12a4");
  const Case cases[] = {
      {"no full name", no_name, SaveEmployeeStatus::missing_name},
      {"no user name", no_user, SaveEmployeeStatus::missing_name},
      {"3-digit PIN", short_pin, SaveEmployeeStatus::bad_pin},
      {"7-digit PIN", long_pin, SaveEmployeeStatus::bad_pin},
      {"PIN with a letter", letter_pin, SaveEmployeeStatus::bad_pin},
      {"typed role", form(QStringLiteral("a"), QStringLiteral("supervisor")),
       SaveEmployeeStatus::bad_role},
      {"role in capitals", form(QStringLiteral("a"), QStringLiteral("Admin")),
       SaveEmployeeStatus::bad_role},
      {"no password", form(QStringLiteral("a"), QStringLiteral("cashier"), QString()),
       SaveEmployeeStatus::missing_password},
      {"taken user name", form(QStringLiteral("admin")), SaveEmployeeStatus::failed},
  };
  // Counted around the whole table of cases: a single refused save that still wrote a row would
  // change the number.
  const qint64 before = employee_count();
  for (const Case& c : cases) {
    // The edit argument is empty, so each case tries to create an account. "admin" passes the form
    // checks and fails only at the insert.
    EXPECT_EQ(save_employee(c.form, std::nullopt, admin_user()).status, c.want) << c.what;
  }
  EXPECT_EQ(employee_count(), before);
}

TEST_F(EmployeeStoreTest, TakenUserNameReportsTheDatabaseMessage) {
  const SaveEmployeeResult r =
      save_employee(form(QStringLiteral("admin")), std::nullopt, admin_user());
  EXPECT_EQ(r.status, SaveEmployeeStatus::failed);
  // The caller gets the database's own text, which names both the constraint and the column.
  EXPECT_TRUE(r.error.contains("UNIQUE")) << r.error.toStdString();
  EXPECT_TRUE(r.error.contains("employees.username")) << r.error.toStdString();
}

TEST_F(EmployeeStoreTest, PinRule) {
  struct Case {
    const char* pin;
    bool ok;
  };
  // The rule is 4 to 6 digits, in ASCII, Arabic-Indic or Persian form. "-123" and "12.4" have four
  // characters but only three digits. Empty is no valid PIN here, although save_employee() accepts
  // a form without one.
  const Case cases[] = {{"1234", true},  {"123456", true},   {"١٢٣٤٥", true}, {"۱۲۳۴", true},
                        {"123", false},  {"1234567", false}, {"12 4", false}, {"12.4", false},
                        {"-123", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(is_valid_pin(QString::fromUtf8(c.pin)), c.ok) << c.pin;
}

TEST_F(EmployeeStoreTest, EditKeepsEmptyPasswordAndPinAndNeverTheUserName) {
  EmployeeForm f = form(QStringLiteral("nadia"));
  f.pin = QStringLiteral("4321");
  ASSERT_EQ(save_employee(f, std::nullopt, admin_user()).status, SaveEmployeeStatus::saved);
  // The hashes themselves are kept for comparison, so the test notices even a rewrite that would
  // still verify.
  const QVariant pass = employee_value(QStringLiteral("nadia"), QStringLiteral("password"));
  const QVariant pin = employee_value(QStringLiteral("nadia"), QStringLiteral("mobile_pin_hash"));

  // Moves the clock so that the edit's updated_at, 09:01:00, can be told from the 09:00:00 of the
  // creation.
  advance_seconds(60);
  // The form carries another username, plus an empty password and PIN. The account is found by the
  // separate argument "nadia", and none of these three may change it.
  EmployeeForm edit{QStringLiteral("Nadia K"),
                    QStringLiteral("renamed"),
                    QString(),
                    QString(),
                    QStringLiteral("manager"),
                    {}};
  ASSERT_EQ(save_employee(edit, QStringLiteral("nadia"), admin_user()).status,
            SaveEmployeeStatus::saved);
  const auto rec = load_employee(QStringLiteral("nadia"));
  ASSERT_TRUE(rec);
  EXPECT_FALSE(load_employee(QStringLiteral("renamed")));
  EXPECT_EQ(rec->full_name, "Nadia K");
  EXPECT_EQ(rec->role, "manager");
  EXPECT_TRUE(rec->permissions.isEmpty());
  // An edit replaces the whole permission set, so an empty list clears the "pos" stored before.
  EXPECT_EQ(employee_value(QStringLiteral("nadia"), QStringLiteral("permissions")), "");
  EXPECT_EQ(employee_value(QStringLiteral("nadia"), QStringLiteral("password")), pass);
  EXPECT_EQ(employee_value(QStringLiteral("nadia"), QStringLiteral("mobile_pin_hash")), pin);
  EXPECT_EQ(employee_value(QStringLiteral("nadia"), QStringLiteral("updated_at")),
            "2026-03-01 09:01:00");

  // Filled in, the same two fields do replace the stored hashes.
  edit.password = QStringLiteral("new pw");
  edit.pin = QStringLiteral("99999");
  ASSERT_EQ(save_employee(edit, QStringLiteral("nadia"), admin_user()).status,
            SaveEmployeeStatus::saved);
  EXPECT_TRUE(verify_password(
      "new pw", employee_value(QStringLiteral("nadia"), QStringLiteral("password")).toString()));
  EXPECT_TRUE(verify_password(
      "99999",
      employee_value(QStringLiteral("nadia"), QStringLiteral("mobile_pin_hash")).toString()));
}

TEST_F(EmployeeStoreTest, EditingAVanishedAccountIsAnError) {
  const EmployeeForm f = form(QStringLiteral("ghost"));
  EXPECT_EQ(save_employee(f, QStringLiteral("ghost"), admin_user()).status,
            SaveEmployeeStatus::not_found);
  // An edit that finds no account must not create one in its place.
  EXPECT_FALSE(load_employee(QStringLiteral("ghost")));
}

TEST_F(EmployeeStoreTest, OnlyAnAdministratorTouchesAdministratorAccounts) {
  add_employee(QStringLiteral("cash"), hash_password(QStringLiteral("x")));
  const UserData manager = manager_with_users();
  // Differs from the manager in role and, what counts for the refusal, lacks the "users"
  // permission.
  UserData cashier = manager;
  cashier.role = QStringLiteral("cashier");
  cashier.permissions = {QStringLiteral("pos")};
  struct Case {
    const char* what;
    EmployeeForm form;
    std::optional<QString> edit;
    UserData actor;
    SaveEmployeeStatus want;
  };
  // The cases run in order on one database, so "cash" has become a manager by the later ones.
  // Edits leave the form's username empty, which is fine because the account is named separately.
  // "manager edits the admin" asks only for the cashier role, so its refusal must come from the
  // role already stored.
  const Case cases[] = {
      {"manager creates a cashier", form(QStringLiteral("c1")), std::nullopt, manager,
       SaveEmployeeStatus::saved},
      {"manager creates an admin", form(QStringLiteral("c2"), QStringLiteral("admin")),
       std::nullopt, manager, SaveEmployeeStatus::not_allowed},
      {"manager grants admin", form(QString(), QStringLiteral("admin")), QStringLiteral("cash"),
       manager, SaveEmployeeStatus::not_allowed},
      {"manager edits the admin", form(QString(), QStringLiteral("cashier")),
       QStringLiteral("admin"), manager, SaveEmployeeStatus::not_allowed},
      {"manager edits a cashier", form(QString(), QStringLiteral("manager")),
       QStringLiteral("cash"), manager, SaveEmployeeStatus::saved},
      {"no users permission", form(QStringLiteral("c3")), std::nullopt, cashier,
       SaveEmployeeStatus::not_allowed},
      {"admin creates an admin", form(QStringLiteral("c4"), QStringLiteral("admin")), std::nullopt,
       admin_user(), SaveEmployeeStatus::saved},
      {"admin edits the admin", form(QString(), QStringLiteral("admin")), QStringLiteral("admin"),
       admin_user(), SaveEmployeeStatus::saved},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(save_employee(c.form, c.edit, c.actor).status, c.want) << c.what;
  }
  // The refused cases must have left no trace: c2 was never created and admin kept its role, while
  // the allowed edit of cash went through.
  EXPECT_FALSE(load_employee(QStringLiteral("c2")));
  EXPECT_EQ(load_employee(QStringLiteral("cash"))->role, "manager");
  EXPECT_EQ(load_employee(QStringLiteral("admin"))->role, "admin");
}

TEST_F(EmployeeStoreTest, RolesShowTranslatedAndOtherTextsAsStored) {
  translator().set_language(QStringLiteral("en"));
  EXPECT_EQ(role_display_text(QStringLiteral("admin")), "Admin");
  EXPECT_EQ(role_display_text(QStringLiteral("manager")), "Manager");
  EXPECT_EQ(role_display_text(QStringLiteral("cashier")), "Cashier");
  // A role without a translation is returned unchanged, and an empty one stays empty.
  EXPECT_EQ(role_display_text(QStringLiteral("supervisor")), "supervisor");
  EXPECT_EQ(role_display_text(QString()), "");
}

// Uses no fixture, as these functions work on texts and lists alone.
TEST(Permissions, StoredTextFollowsTheFixedOrder) {
  EXPECT_EQ(permission_keys(),
            QStringList({"pos", "products", "inventory", "customers", "suppliers", "web_orders",
                         "reports", "users", "settings", "manufacturing"}));
  EXPECT_EQ(permissions_text({}), "");
  // "pos" is written once, and before "settings" although it was given after it.
  EXPECT_EQ(permissions_text({"settings", " pos", "pos"}), "pos,settings");
  EXPECT_EQ(stored_permission_keys(QVariant()), QStringList());
  EXPECT_EQ(stored_permission_keys(QStringLiteral("")), QStringList());
  // Reading splits at commas and keeps the spaces, so " users" is not the key "users" and grants
  // nothing by comparison.
  EXPECT_EQ(stored_permission_keys(QStringLiteral("pos, users")), QStringList({"pos", " users"}));
}

}  // namespace
}  // namespace pos
