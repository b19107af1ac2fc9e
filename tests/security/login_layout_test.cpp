// The login window on every till screen: whole on its screen, nothing cut, and the login button
// in view without scrolling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "core/translator.h"
#include "security/login_window.h"
#include "security_dialog_fixture.h"
#include "support/layout_audit.h"
#include "ui/caption.h"
#include "ui/qt_translations.h"

namespace pos {
namespace {

using test::SecurityDialogTest;

class LoginLayoutTest : public SecurityDialogTest {};

TEST_F(LoginLayoutTest, FitsEveryTillScreenWithTheLoginButtonInView) {
  for (const char* lang : test::kAuditLanguages) {
    translator().set_language(QString::fromLatin1(lang));
    for (const QSize& size : test::kAuditSizes) {
      SCOPED_TRACE(std::string(lang) + " " + std::to_string(size.width()));
      QPointer<LoginWindow> window = new LoginWindow([](const UserData&) {});
      window->setScreen(test::audit_screen(size));
      window->center_window();
      ASSERT_TRUE(test::show_on_screen(window, size, false));
      test::expect_layout_clean(window);
      EXPECT_TRUE(test::fully_in_view(window->login_btn()));
      delete window.data();
    }
  }
}

// The first administrator's password is asked in a box of the toolkit: its buttons speak the
// program's words (Arabic "إلغاء", not the toolkit's "ألغِ", which reads as a word cut short) and
// nothing in it is cut, at 1366 x 768.
TEST_F(LoginLayoutTest, TheFirstPasswordBoxSpeaksTheProgramsWords) {
  const PasswordPrompt previous = set_password_prompt({});
  for (const char* lang : test::kAuditLanguages) {
    SCOPED_TRACE(lang);
    translator().set_language(QString::fromLatin1(lang));
    load_qt_translations(QString::fromLatin1(lang));
    QPointer<LoginWindow> window = new LoginWindow([](const UserData&) {});
    window->setScreen(test::audit_screen(test::kAuditSizes[1]));
    ASSERT_TRUE(test::show_on_screen(window, test::kAuditSizes[1], false));
    QString cancel;
    QStringList cut;
    bool asked = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!box) return;
      asked = true;
      for (QPushButton* b : box->findChildren<QPushButton*>())
        if (box->findChild<QDialogButtonBox*>()->buttonRole(b) == QDialogButtonBox::RejectRole)
          cancel = b->text();
      cut = test::audit_layout(box);
      box->reject();
    });
    window->user_ent()->setText(QStringLiteral("admin"));
    window->pass_ent()->setText(QStringLiteral("typed"));
    window->login_btn()->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(cancel, ui::caption(_(QStringLiteral("cancel"))));
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    delete window.data();
  }
  load_qt_translations(QStringLiteral("en"));
  set_password_prompt(previous);
}

}  // namespace
}  // namespace pos
