#include "security/login_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/db.h"
#include "core/translator.h"
#include "security/logic/password_hash.h"
#include "security_dialog_fixture.h"
#include "ui/qt_translations.h"

namespace pos {
namespace {

using test::flush_events;
using test::SecurityDialogTest;

class LoginWindowTest : public SecurityDialogTest {
 protected:
  void SetUp() override {
    SecurityDialogTest::SetUp();
    // The call returns the prompt that was set before, which TearDown puts back. The replacement
    // captures this fixture and must not stay in place after the test.
    previous_prompt_ = set_password_prompt(
        [this](QWidget*, const QString& title, const QString& label) -> std::optional<QString> {
          // Title and label are joined into one text, so a test can search both at once.
          prompts.push_back(title + QStringLiteral(" | ") + label);
          // Running out of answers acts as a cancelled prompt. An empty text in the list is
          // something else: a prompt confirmed with nothing typed.
          if (answers.empty()) return std::nullopt;
          QString a = answers.front();
          answers.erase(answers.begin());
          return a;
        });
  }
  void TearDown() override {
    set_password_prompt(previous_prompt_);
    // A test may leave its window open. It is deleted before the base class clears up, and when
    // the window is already gone the pointer is null and the delete does nothing.
    delete window.data();
    SecurityDialogTest::TearDown();
  }

  // A window whose callback records the hand-over and whether the window was gone by then.
  LoginWindow* open() {
    window = new LoginWindow([this](const UserData& u) {
      handed.push_back(u);
      // Has to be read inside the callback: later the pointer would be null even if the window had
      // still been there at the hand-over.
      window_gone_at_handover = window.isNull();
    });
    window->show();
    return window;
  }
  void type_and_login(const QString& user, const QString& pass) {
    window->user_ent()->setText(user);
    window->pass_ent()->setText(pass);
    window->login_btn()->click();
    // Lets queued work run before the test looks at the result. After a successful login the
    // window pointer is null from here on and must not be used.
    flush_events();
  }

  // A plain pointer would be left dangling when the window is deleted; this one becomes null,
  // which tests check with isNull().
  QPointer<LoginWindow> window;
  std::vector<UserData> handed;
  bool window_gone_at_handover = false;
  // Used up from the front, one for each prompt.
  std::vector<QString> answers;
  std::vector<QString> prompts;

 private:
  PasswordPrompt previous_prompt_;
};

TEST_F(LoginWindowTest, WrongPasswordShowsTheLoginErrorAndKeepsTheWindow) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  open();
  type_and_login(QStringLiteral("sara"), QStringLiteral("nope"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].text, "Invalid username or password");
  // An ASSERT, because the next line and the second attempt go through this pointer.
  ASSERT_TRUE(window);
  // The typed password stays in its entry after the error.
  EXPECT_EQ(window->pass_ent()->text(), "nope");
  EXPECT_TRUE(handed.empty());

  // The same words for a name no account has.
  type_and_login(QStringLiteral("ghost"), QStringLiteral("nope"));
  ASSERT_EQ(boxes.size(), 2u);
  // Equal texts mean that the message does not tell whether the account exists.
  EXPECT_EQ(boxes[1].text, boxes[0].text);
}

TEST_F(LoginWindowTest, EmptyFieldsWarn) {
  open();
  // One field is left empty in each attempt, first the name and then the password. No account is
  // added, because an empty field is refused whatever the name is.
  type_and_login(QString(), QStringLiteral("x"));
  type_and_login(QStringLiteral("sara"), QString());
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& b : boxes) {
    EXPECT_EQ(b.kind, MessageKind::Warning);
    EXPECT_EQ(b.title, "Warning");
    EXPECT_EQ(b.text, "Please enter username and password");
  }
}

TEST_F(LoginWindowTest, RightPasswordHandsOverTheRecordAfterTheWindowIsGone) {
  const qint64 id = add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")),
                                 QStringLiteral("manager"), QStringLiteral("Sara B"),
                                 QStringLiteral("pos,users"));
  open();
  // Language and tick are set before the login, since a successful login is what stores them.
  window->language_button(QStringLiteral("fr"))->click();
  window->remember_cb()->setChecked(true);
  type_and_login(QStringLiteral("sara"), QStringLiteral("pw"));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_TRUE(window_gone_at_handover);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(handed[0].id, id);
  EXPECT_EQ(handed[0].username, "sara");
  EXPECT_EQ(handed[0].role, "manager");
  EXPECT_EQ(handed[0].full_name, "Sara B");
  EXPECT_EQ(handed[0].permissions, QStringList({"pos", "users"}));
  EXPECT_EQ(translator().current_language(), "fr");
  EXPECT_EQ(setting("language"), "fr");
  EXPECT_EQ(setting("remembered_user"), "sara");
  // A second round of events would bring out a hand-over that was queued twice.
  flush_events();
  EXPECT_EQ(handed.size(), 1u);
}

TEST_F(LoginWindowTest, ReturnInThePasswordEntryLogsInOnce) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  open();
  window->user_ent()->setText(QStringLiteral("sara"));
  window->pass_ent()->setText(QStringLiteral("bad"));
  // Return in the password entry and, further down, the keypad's Enter in the name entry both log
  // in. Counting exactly one box and one hand-over shows that a key press does not submit twice.
  QTest::keyClick(window->pass_ent(), Qt::Key_Return);
  flush_events();
  EXPECT_EQ(boxes.size(), 1u);
  window->pass_ent()->setText(QStringLiteral("pw"));
  QTest::keyClick(window->user_ent(), Qt::Key_Enter);
  flush_events();
  EXPECT_EQ(handed.size(), 1u);
}

TEST_F(LoginWindowTest, PlainTextRowIsStoredHashedAfterItsLogin) {
  add_employee(QStringLiteral("old"), QStringLiteral("legacy"));
  open();
  type_and_login(QStringLiteral("old"), QStringLiteral("legacy"));
  ASSERT_EQ(handed.size(), 1u);
  const QString stored =
      employee_value(QStringLiteral("old"), QStringLiteral("password")).toString();
  EXPECT_TRUE(is_password_hash(stored));
  EXPECT_TRUE(verify_password(QStringLiteral("legacy"), stored));
}

TEST_F(LoginWindowTest, FirstLoginToAdminAsksForANewPasswordTwiceThenLogsIn) {
  open();
  // The fresh program says which account to use and that it has no password yet.
  EXPECT_TRUE(window->first_use_label()->isVisible());
  EXPECT_EQ(window->first_use_label()->text(), _("login_first_use_hint"));
  EXPECT_TRUE(window->first_use_label()->text().contains("admin"));
  answers = {QStringLiteral("Str0ng"), QStringLiteral("Str0ng")};
  // The password entry is left empty on purpose: for this account that leads to the prompts and
  // not to the warning about empty fields.
  type_and_login(QStringLiteral("admin"), QString());
  // Two prompts, one for the new password and one for its repeat. The login then goes on without
  // the password being typed into the window again.
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_TRUE(prompts[0].contains("Enter a new password"));
  EXPECT_TRUE(prompts[1].contains("again"));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].username, "admin");
  EXPECT_EQ(handed[0].role, "admin");
  const QString stored =
      employee_value(QStringLiteral("admin"), QStringLiteral("password")).toString();
  EXPECT_TRUE(is_password_hash(stored));
  EXPECT_TRUE(verify_password(QStringLiteral("Str0ng"), stored));
  EXPECT_TRUE(boxes.empty());
  // Once it has one, the next login window says nothing of it.
  delete window.data();
  open();
  EXPECT_FALSE(window->first_use_label()->isVisible());
}

TEST_F(LoginWindowTest, FirstPasswordThatIsNotConfirmedStoresNothing) {
  open();
  // `prompts` is the number of questions expected: an empty first answer stops after one, while a
  // mismatch shows only after the second.
  struct Case {
    std::vector<QString> answers;
    size_t prompts;
    const char* box;  // nullptr: none
  };
  const Case cases[] = {
      {{QStringLiteral("one"), QStringLiteral("two")}, 2, "The two passwords do not match."},
      {{QString()}, 1, "The new password cannot be empty."},
      {{}, 1, nullptr},                       // cancelled at once
      {{QStringLiteral("one")}, 2, nullptr},  // cancelled at the repeat
  };
  for (const Case& c : cases) {
    // The same window serves all four cases, so the answers are replaced and the records cleared
    // for each.
    answers = c.answers;
    prompts.clear();
    boxes.clear();
    type_and_login(QStringLiteral("admin"), QStringLiteral("typed"));
    EXPECT_EQ(prompts.size(), c.prompts);
    if (c.box) {
      ASSERT_EQ(boxes.size(), 1u);
      // Only the beginning of the text is compared; the box may say more after it.
      EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8(c.box)))
          << boxes[0].text.toStdString();
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    // The column is still NULL, so the next case meets an account without a password again.
    EXPECT_TRUE(employee_value(QStringLiteral("admin"), QStringLiteral("password")).isNull());
    EXPECT_TRUE(handed.empty());
  }
}

TEST_F(LoginWindowTest, AfterFiveFailuresTheErrorSaysHowLongToWait) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  open();
  // The clock stands still here, so the whole 30 seconds are left when the sixth attempt comes.
  // The five failures themselves show one box each, and the wait is told only at the sixth,
  // although its password is right.
  for (int i = 0; i < 5; ++i) type_and_login(QStringLiteral("sara"), QStringLiteral("bad"));
  ASSERT_EQ(boxes.size(), 5u);
  type_and_login(QStringLiteral("sara"), QStringLiteral("pw"));
  ASSERT_EQ(boxes.size(), 6u);
  EXPECT_EQ(boxes[5].kind, MessageKind::Error);
  EXPECT_EQ(boxes[5].text,
            "Too many failed attempts for this username. Wait 30 seconds, then try again.");
  EXPECT_TRUE(handed.empty());
  advance_seconds(30);
  type_and_login(QStringLiteral("sara"), QStringLiteral("pw"));
  EXPECT_EQ(handed.size(), 1u);
}

TEST_F(LoginWindowTest, RememberedUserIsFilledInOnlyWithTheTick) {
  put_setting(QStringLiteral("remember_me"), QStringLiteral("1"));
  put_setting(QStringLiteral("remembered_user"), QStringLiteral("sara"));
  // An old stored password must not find its way into the entry, which is expected to be empty
  // below.
  put_setting(QStringLiteral("remembered_pass"), QStringLiteral("old secret"));
  open();
  EXPECT_EQ(window->user_ent()->text(), "sara");
  EXPECT_TRUE(window->remember_cb()->isChecked());
  EXPECT_EQ(window->pass_ent()->text(), "");
  // A new window is needed to see the changed setting, and open() overwrites the pointer, so the
  // first window is deleted here.
  delete window.data();

  // Only the tick changes and the name's row stays, so the empty entry below is due to the tick
  // alone.
  put_setting(QStringLiteral("remember_me"), QStringLiteral("0"));
  open();
  EXPECT_EQ(window->user_ent()->text(), "");
  EXPECT_FALSE(window->remember_cb()->isChecked());
}

TEST_F(LoginWindowTest, LanguageChoiceSwitchesTextsButStoresNothing) {
  open();
  EXPECT_EQ(window->windowTitle(), "dorvane_Core - Login");
  EXPECT_TRUE(window->language_button(QStringLiteral("en"))->isChecked());
  // Typed before the switches and looked at after them: changing the language must not clear the
  // entries.
  window->user_ent()->setText(QStringLiteral("typed"));

  window->language_button(QStringLiteral("fr"))->click();
  EXPECT_EQ(window->windowTitle(), "dorvane_Core - Connexion");
  EXPECT_EQ(window->pass_ent()->placeholderText(), "Mot de passe");
  // The alignment is a set of flags, so the one of interest is picked out with & and not compared
  // as a whole.
  EXPECT_TRUE(window->user_ent()->alignment() & Qt::AlignLeft);
  // Qt's own texts (the entries' menus, the password dialog's buttons) follow the choice.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");

  window->language_button(QStringLiteral("ar"))->click();
  EXPECT_EQ(window->windowTitle(), "dorvane_Core - تسجيل الدخول");
  EXPECT_EQ(translator().current_language(), "ar");
  EXPECT_TRUE(window->user_ent()->alignment() & Qt::AlignRight);
  EXPECT_TRUE(window->pass_ent()->alignment() & Qt::AlignRight);
  EXPECT_EQ(window->user_ent()->text(), "typed");
  // The language is already switched in the running program, but no login has succeeded, so the
  // settings row is not written.
  EXPECT_NE(setting("language"), "ar");
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
  // Qt's own texts are loaded for the whole application and not for one window, so English is put
  // back for the tests that follow.
  load_qt_translations("en");
}

TEST_F(LoginWindowTest, ShowHideButtonTogglesTheMask) {
  open();
  EXPECT_EQ(window->pass_ent()->echoMode(), QLineEdit::Password);
  window->toggle_pass_btn()->click();
  EXPECT_EQ(window->pass_ent()->echoMode(), QLineEdit::Normal);
  // The button's sign changes with the mask, so both are checked after each click.
  EXPECT_EQ(window->toggle_pass_btn()->text(), "🙈");
  window->toggle_pass_btn()->click();
  EXPECT_EQ(window->pass_ent()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(window->toggle_pass_btn()->text(), "👁");
}

TEST_F(LoginWindowTest, ClosingTheWindowNeverHandsOver) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  open();
  // Name and password are right and ready to send, so the missing hand-over can only come from
  // closing the window without a login.
  window->user_ent()->setText(QStringLiteral("sara"));
  window->pass_ent()->setText(QStringLiteral("pw"));
  window->close();
  flush_events();
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(handed.empty());
}

TEST_F(LoginWindowTest, RunReturnsWithTheRecordHandedOverOrWithoutWhenClosed) {
  add_employee(QStringLiteral("sara"), hash_password(QStringLiteral("pw")));
  open();
  window->user_ent()->setText(QStringLiteral("sara"));
  window->pass_ent()->setText(QStringLiteral("pw"));
  // run() does not return until the window is done, so the click is queued before the call and
  // takes place inside it. The window is also the timer's context object: if it were deleted
  // first, the callback with its plain pointer would not run.
  QTimer::singleShot(0, window.data(), [w = window.data()]() { w->login_btn()->click(); });
  window->run();
  EXPECT_TRUE(window.isNull());
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_TRUE(window_gone_at_handover);

  // The second run ends by closing, so the list must still hold just the record from the first.
  open();
  QTimer::singleShot(0, window.data(), [w = window.data()]() { w->close(); });
  window->run();
  EXPECT_TRUE(window.isNull());
  // Gives a late hand-over the chance to arrive before the count is checked.
  flush_events();
  EXPECT_EQ(handed.size(), 1u);
}

}  // namespace
}  // namespace pos
