/*
 * Drives the employees page through its own buttons and dialogs and checks both what it shows and
 * what reaches the database. open_page() puts the page in a shown host widget for a given user;
 * tests find a row by its username, click its buttons and read the resulting dialog from the page.
 * Messages raised on the way are collected in `boxes`, which tests read to tell a refusal from a
 * silent success. Dialogs are held in guarded pointers, and flush_events() runs before a test
 * checks that one has gone.
 */
#include "security/employees_tab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db.h"
#include "core/translator.h"
#include "security/employee_dialog.h"
#include "security/employee_stats_dialog.h"
#include "security/logic/password_hash.h"
#include "security_dialog_fixture.h"

namespace pos {
namespace {

using test::admin_user;
using test::flush_events;
using test::manager_with_users;
using test::SecurityDialogTest;

class EmployeesTabTest : public SecurityDialogTest {
 protected:
  // Destroying the host also destroys the page, its child. It goes first so that no widget of the
  // test is left when the base fixture is taken down.
  void TearDown() override {
    host.reset();
    flush_events();
    SecurityDialogTest::TearDown();
  }

  // The host owns the page, so the returned pointer and `page` are valid only until the host is
  // reset or replaced by another call.
  EmployeesTab* open_page(const UserData& user) {
    host = std::make_unique<QWidget>();
    host->resize(1366, 850);
    auto* layout = new QVBoxLayout(host.get());
    page = new EmployeesTab(host.get(), user);
    layout->addWidget(page);
    host->show();
    return page;
  }

  static QString label_text(QWidget* row, const char* name) {
    auto* l = row->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<none>");
  }

  QStringList listed_usernames() {
    QStringList out;
    for (QWidget* row : page->rows()) out << label_text(row, "username_lbl");
    return out;
  }

  // Gives null when no row carries the username. Callers that go on to use the row's labels or
  // buttons must name a listed account.
  QWidget* row_of(const QString& username) {
    for (QWidget* row : page->rows())
      if (label_text(row, "username_lbl") == username) return row;
    return nullptr;
  }

  // Opens the dialog of the row's edit button.
  UserDialog* edit_dialog(const QString& username) {
    // The click returns while the dialog is still open, so the page can be asked for it right
    // away. The result is null when the page refused to open one.
    EmployeesTab::edit_button(row_of(username))->click();
    return page->open_dialog();
  }

  std::unique_ptr<QWidget> host;
  // Not owned: the host deletes it.
  EmployeesTab* page = nullptr;
};

TEST_F(EmployeesTabTest, ListsAccountsInCreationOrderWithDisplayNamesAndRoles) {
  // "supervisor" is not one of the known roles, so the row must show it as stored, while the known
  // roles appear as display names.
  add_employee(QStringLiteral("odd"), QStringLiteral("x"), QStringLiteral("supervisor"),
               QStringLiteral("Someone"));
  open_page(admin_user());
  // "admin" and "mobile" are not added by this test; they are the accounts the base fixture starts
  // with, and new ones follow them.
  EXPECT_EQ(listed_usernames(), QStringList({"admin", "mobile", "odd"}));
  QWidget* admin = row_of(QStringLiteral("admin"));
  EXPECT_EQ(label_text(admin, "name_lbl"), "General Manager");
  EXPECT_EQ(label_text(admin, "role_lbl"), "Admin");
  EXPECT_EQ(label_text(row_of(QStringLiteral("mobile")), "role_lbl"), "Manager");
  EXPECT_EQ(label_text(row_of(QStringLiteral("odd")), "role_lbl"), "supervisor");
  EXPECT_EQ(label_text(row_of(QStringLiteral("odd")), "name_lbl"), "Someone");
}

TEST_F(EmployeesTabTest, PageWithoutTheUsersPermissionShowsNothingOfTheAccounts) {
  UserData cashier;
  cashier.id = 9;
  cashier.role = QStringLiteral("cashier");
  // What matters is that "users" is absent; holding other permissions must not open the page.
  cashier.permissions = {QStringLiteral("pos"), QStringLiteral("reports")};
  open_page(cashier);
  EXPECT_FALSE(page->allowed());
  EXPECT_EQ(page->add_button(), nullptr);
  EXPECT_TRUE(page->rows().isEmpty());
  EXPECT_TRUE(page->findChildren<QPushButton*>().isEmpty());
  const auto labels = page->findChildren<QLabel*>();
  // With no button and exactly one label in the whole widget tree, no account data can be sitting
  // in a hidden widget either.
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), "You do not have permission to open this page.");
  // The page has no buttons here, but its methods can still be called directly, and those calls
  // must neither list accounts nor open a dialog.
  page->refresh();
  page->add_user();
  EXPECT_EQ(page->open_dialog(), nullptr);
}

TEST_F(EmployeesTabTest, AddingAnAccountListsItLastAndClosesTheDialog) {
  open_page(admin_user());
  page->add_button()->click();
  // A guarded pointer, because the dialog destroys itself after a successful save and the test
  // checks for that below.
  QPointer<UserDialog> dlg = page->open_dialog();
  ASSERT_TRUE(dlg);
  EXPECT_EQ(dlg->lbl_title()->text(), "Add New User");
  EXPECT_TRUE(dlg->permission_box(QStringLiteral("pos"))->isChecked());
  EXPECT_FALSE(dlg->permission_box(QStringLiteral("users"))->isChecked());
  EXPECT_EQ(dlg->role_combo()->currentText(), "Cashier");
  EXPECT_EQ(dlg->role_combo()->currentData().toString(), "cashier");
  EXPECT_FALSE(dlg->role_combo()->isEditable());
  dlg->name_ent()->setText(QStringLiteral("Nadia"));
  dlg->user_ent()->setText(QStringLiteral("nadia"));
  dlg->pass_ent()->setText(QStringLiteral("pw"));
  // Arabic-Indic digits count as digits for a PIN. They are hashed as typed, so the check at the
  // end uses the same characters.
  dlg->pin_ent()->setText(QStringLiteral("١٢٣٤"));
  // The combo is not editable, so this selects the entry with that text; a text not in the list
  // would leave the selection unchanged.
  dlg->role_combo()->setCurrentText(QStringLiteral("Manager"));
  dlg->permission_box(QStringLiteral("reports"))->setChecked(true);
  dlg->save_button()->click();
  EXPECT_TRUE(boxes.empty());
  // Read before the events are flushed: the list is already reloaded when the click returns.
  EXPECT_EQ(listed_usernames().last(), "nadia");
  flush_events();
  EXPECT_TRUE(dlg.isNull());
  // "pos" was ticked by default and "reports" by the test; the stored text holds both keys.
  EXPECT_EQ(employee_value(QStringLiteral("nadia"), QStringLiteral("permissions")), "pos,reports");
  EXPECT_EQ(employee_value(QStringLiteral("nadia"), QStringLiteral("role")), "manager");
  EXPECT_TRUE(verify_password(
      "١٢٣٤",
      employee_value(QStringLiteral("nadia"), QStringLiteral("mobile_pin_hash")).toString()));
}

TEST_F(EmployeesTabTest, RefusedSavesKeepTheDialogOpenWithItsContents) {
  open_page(admin_user());
  page->add_user();
  QPointer<UserDialog> dlg = page->open_dialog();
  ASSERT_TRUE(dlg);
  struct Case {
    const char* name;
    const char* user;
    const char* pass;
    const char* pin;
    MessageKind kind;
    QString text;
  };
  // Each case gets past the checks that stopped the earlier ones: a name is given, then the bad
  // PIN goes, then a password is present. The last passes every form check and is refused only by
  // the database's unique username.
  const Case cases[] = {
      {"", "x", "pw", "", MessageKind::Warning, "Please fill full name and username"},
      {"N", "x", "pw", "12", MessageKind::Warning, "The PIN must have 4 to 6 digits"},
      {"N", "x", "", "", MessageKind::Warning, "Please enter password for new user"},
      {"N", "admin", "pw", "", MessageKind::Error,
       "Save failed: UNIQUE constraint failed: employees.username"},
  };
  for (const Case& c : cases) {
    // Emptied for each case so that the single message expected below belongs to this save.
    boxes.clear();
    dlg->name_ent()->setText(QString::fromUtf8(c.name));
    dlg->user_ent()->setText(QString::fromUtf8(c.user));
    dlg->pass_ent()->setText(QString::fromUtf8(c.pass));
    dlg->pin_ent()->setText(QString::fromUtf8(c.pin));
    dlg->save_button()->click();
    flush_events();
    // Must stop the test on failure, since the next lines read boxes[0].
    ASSERT_EQ(boxes.size(), 1u) << c.user;
    EXPECT_EQ(boxes[0].kind, c.kind);
    EXPECT_EQ(boxes[0].text, c.text);
    // The same dialog is reused by the next case, so a refused save must not have destroyed it.
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->user_ent()->text(), QString::fromUtf8(c.user));
  }
  EXPECT_EQ(listed_usernames(), QStringList({"admin", "mobile"}));
}

TEST_F(EmployeesTabTest, EditingFillsTheFormAndKeepsTheAccountsPlace) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")),
               QStringLiteral("cashier"), QStringLiteral("Sara"),
               QStringLiteral("reports, users,pos"));
  add_employee(QStringLiteral("zed"), hash_password(QStringLiteral("pw")));
  open_page(admin_user());
  QPointer<UserDialog> dlg = edit_dialog(QStringLiteral("sara"));
  ASSERT_TRUE(dlg);
  EXPECT_EQ(dlg->lbl_title()->text(), "Edit User Data");
  EXPECT_EQ(dlg->name_ent()->text(), "Sara");
  EXPECT_EQ(dlg->user_ent()->text(), "sara");
  // The username identifies the account being edited, so it is shown but cannot be changed.
  EXPECT_FALSE(dlg->user_ent()->isEnabled());
  EXPECT_EQ(dlg->pass_ent()->text(), "");
  EXPECT_EQ(dlg->pass_ent()->placeholderText(), "Leave empty to keep current password");
  EXPECT_TRUE(dlg->permission_box(QStringLiteral("reports"))->isChecked());
  EXPECT_FALSE(dlg->permission_box(QStringLiteral("users"))->isChecked());  // " users"
  EXPECT_TRUE(dlg->permission_box(QStringLiteral("pos"))->isChecked());
  dlg->name_ent()->setText(QStringLiteral("Sara K"));
  dlg->save_button()->click();
  flush_events();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(dlg.isNull());
  // sara still comes before zed, so the save updated her row in place instead of adding a new one
  // at the end.
  EXPECT_EQ(listed_usernames(), QStringList({"admin", "mobile", "sara", "zed"}));
  EXPECT_EQ(label_text(row_of(QStringLiteral("sara")), "name_lbl"), "Sara K");
  // The stored "reports, users,pos" is split at the commas without trimming. " users" ticked no
  // box, so the save drops it and writes the remaining two in the fixed order.
  EXPECT_EQ(employee_value(QStringLiteral("sara"), QStringLiteral("permissions")), "pos,reports");
  // The password field was left empty, so the old password must still verify.
  EXPECT_TRUE(verify_password(
      "pw", employee_value(QStringLiteral("sara"), QStringLiteral("password")).toString()));
}

TEST_F(EmployeesTabTest, SavingAnAccountThatVanishedIsAnError) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  open_page(admin_user());
  QPointer<UserDialog> dlg = edit_dialog(QStringLiteral("sara"));
  ASSERT_TRUE(dlg);
  {
    // Removes the account while its dialog is open. The inner block ends this connection before
    // the save is tried.
    db::Connection conn = connect_db();
    conn.execute(QStringLiteral("DELETE FROM employees WHERE username='sara'"));
    conn.commit();
  }
  dlg->save_button()->click();
  flush_events();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(boxes[0].text, "This employee no longer exists. Nothing was saved.");
  // The dialog stays open after the error, as with other refused saves.
  EXPECT_TRUE(dlg);
  EXPECT_FALSE(row_of(QStringLiteral("renamed")));
}

TEST_F(EmployeesTabTest, NonAdministratorCannotTouchAdministratorAccounts) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  open_page(manager_with_users());

  // The administrator's own row: refused before any dialog opens.
  EmployeesTab::edit_button(row_of(QStringLiteral("admin")))->click();
  EXPECT_EQ(page->open_dialog(), nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Only an administrator can create or edit administrator accounts.");

  // The role list offers no administrator role.
  page->add_user();
  QPointer<UserDialog> dlg = page->open_dialog();
  ASSERT_TRUE(dlg);
  QStringList roles;
  for (int i = 0; i < dlg->role_combo()->count(); ++i) roles << dlg->role_combo()->itemText(i);
  EXPECT_EQ(roles, QStringList({"Manager", "Cashier"}));
  // The add dialog is closed and its events flushed first, so that the dialog fetched next is
  // sara's.
  dlg->close_modal();
  flush_events();

  // Other accounts can be edited.
  dlg = edit_dialog(QStringLiteral("sara"));
  ASSERT_TRUE(dlg);
  dlg->role_combo()->setCurrentText(QStringLiteral("Manager"));
  dlg->save_button()->click();
  flush_events();
  // A user who is no administrator but has the users permission can still change the role of an
  // ordinary account.
  EXPECT_EQ(employee_value(QStringLiteral("sara"), QStringLiteral("role")), "manager");
}

TEST_F(EmployeesTabTest, AdministratorIsOfferedTheThreeRolesAndAnUnknownRoleMustBeChosen) {
  add_employee(QStringLiteral("odd"), hash_password(QStringLiteral("pw")),
               QStringLiteral("supervisor"));
  open_page(admin_user());
  QPointer<UserDialog> dlg = edit_dialog(QStringLiteral("odd"));
  ASSERT_TRUE(dlg);
  QStringList roles;
  for (int i = 0; i < dlg->role_combo()->count(); ++i) roles << dlg->role_combo()->itemText(i);
  EXPECT_EQ(roles, QStringList({"Admin", "Manager", "Cashier"}));
  // An index of -1 means nothing is selected: the stored role matches no entry, and the form does
  // not fall back to one of the three.
  EXPECT_EQ(dlg->role_combo()->currentIndex(), -1);
  dlg->save_button()->click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Choose a role from the list.");
  // The refused save left the stored role alone; only the explicit choice below replaces it.
  EXPECT_EQ(employee_value(QStringLiteral("odd"), QStringLiteral("role")), "supervisor");
  dlg->role_combo()->setCurrentText(QStringLiteral("Admin"));
  dlg->save_button()->click();
  flush_events();
  EXPECT_EQ(employee_value(QStringLiteral("odd"), QStringLiteral("role")), "admin");
}

TEST_F(EmployeesTabTest, ButtonsActOnTheirOwnRowAfterReloads) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  open_page(admin_user());
  // Repeated reloads must not duplicate rows, nor leave a button tied to another row's account.
  // The clicks on mobile and sara below check the latter.
  page->refresh();
  page->refresh();
  EXPECT_EQ(listed_usernames(), QStringList({"admin", "mobile", "sara"}));
  QPointer<UserDialog> dlg = edit_dialog(QStringLiteral("mobile"));
  ASSERT_TRUE(dlg);
  EXPECT_EQ(dlg->user_ent()->text(), "mobile");
  dlg->close_modal();
  flush_events();
  EmployeesTab::stats_button(row_of(QStringLiteral("sara")))->click();
  QPointer<UserStatsDialog> stats = page->open_stats();
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->windowTitle(), "Statistics for: sara");
  stats->close();
  flush_events();
  // Closing the statistics window destroys it, so the guarded pointer turns null.
  EXPECT_TRUE(stats.isNull());
}

}  // namespace
}  // namespace pos
