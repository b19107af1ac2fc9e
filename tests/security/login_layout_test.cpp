// The login window on every till screen: whole on its screen, nothing cut, and the login button
// in view without scrolling.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "core/translator.h"
#include "security/login_window.h"
#include "security_dialog_fixture.h"
#include "support/layout_audit.h"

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

}  // namespace
}  // namespace pos
