// A click as a hand makes it: the button is held down for a moment while the program goes on
// (the sales page hands its focus back, a page finishes loading), then let go. The click lands
// on every page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <functional>

#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/translator.h"
#include "reports/sales_history_tab.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// Long enough for the timers and loads that run while a finger rests on the button.
constexpr int kHoldMs = 180;

// A press and a release through the window, as the mouse sends them, `kHoldMs` apart.
void hold_and_release(QPushButton* button) {
  QWindow* handle = button->window()->windowHandle();
  ASSERT_NE(handle, nullptr);
  const QPoint at = handle->mapFromGlobal(button->mapToGlobal(button->rect().center()));
  QTest::mousePress(handle, Qt::LeftButton, {}, at);
  QTest::qWait(kHoldMs);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
  test::flush_events();
}

QPushButton* nav_button(app::POSApp& window, const char* key) {
  for (QPushButton* b : window.sidebar()->nav_buttons()) {
    if (b && b->text().contains(_(QString::fromLatin1(key)))) return b;
  }
  return nullptr;
}

struct HeldCase {
  const char* name;
  const char* from_page;
  // The button pressed; null for Logout.
  const char* sidebar_key;
  const char* expected_page;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldClickTest : public ::testing::TestWithParam<HeldCase> {
 protected:
  void TearDown() override { EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000)); }
  test::TempProgramDir dir_;
};

TEST_P(HeldClickTest, TheClickLands) {
  const HeldCase& c = GetParam();
  auto window = test::loaded_window(test::employee("admin", {}));
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const QString from = QString::fromLatin1(c.from_page);
  ASSERT_TRUE(window->show_page(from));
  test::flush_events();
  if (auto* reports = qobject_cast<SalesHistoryTab*>(window->tab())) {
    // Shown again it loads its figures anew, and the button goes down meanwhile.
    ASSERT_TRUE(test::wait_until([&] { return !reports->dashboard_loading(); }));
    ASSERT_TRUE(window->show_page(QStringLiteral("products")));
    test::flush_events();
    ASSERT_TRUE(window->show_page(from));
    ASSERT_TRUE(reports->dashboard_loading());
  }
  bool logged_out = false;
  QObject::connect(window.get(), &app::POSApp::logout_requested, [&] { logged_out = true; });

  QPushButton* button =
      c.sidebar_key ? nav_button(*window, c.sidebar_key) : window->sidebar()->logout_btn();
  ASSERT_NE(button, nullptr);
  hold_and_release(button);

  if (c.expected_page) {
    EXPECT_EQ(window->tab_key(), QString::fromLatin1(c.expected_page));
  } else {
    EXPECT_TRUE(logged_out);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HeldClickTest,
    ::testing::Values(
        // The sales page hands the focus back to its barcode entry when a button outside it
        // takes the focus.
        HeldCase{"SalesToProducts", "sales", "products", "products"},
        HeldCase{"SalesToCustomers", "sales", "customers", "customers"},
        HeldCase{"SalesLogout", "sales", nullptr, nullptr},
        // The reports page puts the focus on its period bar once its figures are loaded.
        HeldCase{"ReportsWhileLoadingToSales", "reports", "sales", "sales"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pos
