/*
 * Checks which pages an employee may open, first through the plain navigation functions and then
 * in a loaded main window. A table of role, permissions and web orders switch runs through the
 * filter, whose list must agree with the yes or no given for each single key. Sizes and the
 * resource text are compared with fixed numbers. The window tests read the buttons and the current
 * page back; where language or plugin state matters, it is set before the window is built.
 */
#include "app/logic/navigation.h"

#include <gtest/gtest.h>

#include "app_test_util.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "security/employee_dialog.h"
#include "security/employee_stats_dialog.h"
#include "security/employees_tab.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// Keeps the order of the entries, so comparing the result checks the menu's order as well as its
// content.
QStringList keys(const std::vector<app::NavEntry>& entries) {
  QStringList result;
  for (const auto& e : entries) result << e.label_key;
  return result;
}

const QStringList kAll = {"sales",     "products",         "inventory", "customers",
                          "suppliers", "web_orders_nav",   "expenses",  "manufacturing",
                          "reports",   "activity_log_nav", "users",     "settings"};

struct FilterCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold no spaces
  // or punctuation.
  const char* name;
  QString role;
  QStringList permissions;
  bool web_orders_on;
  QStringList expected;
};

// GoogleTest finds this by argument type and prints the case's name on a failure; without it the
// struct would be dumped as raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class SidebarFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SidebarFilterTest, ShowsOnlyWhatTheEmployeeMayOpen) {
  const FilterCase& c = GetParam();
  const UserData user = test::employee(c.role, c.permissions);
  EXPECT_EQ(keys(app::visible_entries(user, c.web_orders_on)), c.expected);
  // Keys outside the expected list are asked too, so a page that is missing from the menu but
  // could still be opened fails here.
  for (const QString& key : kAll) {
    EXPECT_EQ(app::may_open(user, key, c.web_orders_on), c.expected.contains(key))
        << key.toStdString();
  }
}

// The list is taken by value, so kAll itself stays complete for the other cases.
QStringList without(QStringList list, const QString& key) {
  list.removeAll(key);
  return list;
}

// Expected lists follow the menu's order, not that of the permissions: reports, products, users
// gives products, reports, users. One permission can open two entries, as "pos" does with sales
// and expenses. With the switch off, web_orders_nav goes even for an admin who holds web_orders.
INSTANTIATE_TEST_SUITE_P(
    Table, SidebarFilterTest,
    ::testing::Values(
        FilterCase{"AdminWithoutPermissionsSeesAll", "admin", {}, true, kAll},
        FilterCase{"AdminWithoutWebOrders",
                   "admin",
                   {"web_orders"},
                   false,
                   without(kAll, "web_orders_nav")},
        FilterCase{"CashierPos", "cashier", {"pos"}, true, {"sales", "expenses"}},
        FilterCase{
            "CashierSettings", "cashier", {"settings"}, true, {"activity_log_nav", "settings"}},
        FilterCase{"ManagerMixed",
                   "manager",
                   {"reports", "products", "users"},
                   true,
                   {"products", "reports", "users"}},
        FilterCase{"WebOrdersPermission", "manager", {"web_orders"}, true, {"web_orders_nav"}},
        FilterCase{
            "WebOrdersFeatureOff", "manager", {"web_orders", "pos"}, false, {"sales", "expenses"}},
        FilterCase{"SupplierAndPurchase",
                   "cashier",
                   {"suppliers", "inventory", "manufacturing"},
                   true,
                   {"inventory", "suppliers", "manufacturing"}},
        FilterCase{"NoPermissions", "cashier", {}, true, {}},
        // Keys are compared exactly; a role name is not a permission.
        FilterCase{"UnknownAndCaseDifferent", "manager", {"POS", "admin", " pos"}, true, {}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

TEST(ButtonSizing, FollowsTheWindowHeight) {
  struct Case {
    int height, entries, btn_height, pady, font;
  };
  // Heights stay between 28 and 50 here, and zero entries must give a usable size too. Padding and
  // font change at different heights: 800 already has font 16 but still padding 1, while 880 has
  // 18 and 2.
  for (const Case& c :
       {Case{1040, 12, 50, 2, 18}, Case{700, 12, 31, 1, 14}, Case{400, 12, 28, 1, 14},
        Case{900, 0, 50, 2, 18}, Case{900, 2, 50, 2, 18}, Case{760, 12, 36, 1, 14},
        Case{800, 12, 39, 1, 16}, Case{880, 12, 46, 2, 18}}) {
    const auto s = app::button_sizing(c.height, c.entries);
    EXPECT_EQ(s.btn_height, c.btn_height) << c.height << "/" << c.entries;
    EXPECT_EQ(s.btn_pady, c.pady) << c.height;
    EXPECT_EQ(s.btn_font_size, c.font) << c.height;
  }
}

TEST(SidebarWidth, NarrowAsTheEntriesAllowWithinTheWindowShare) {
  struct Case {
    std::optional<int> content;
    int window, expected;
  };
  // The expected widths fit a share of 14% of the window: 800 gives 112 and 1024 gives 143. At
  // 1366 the share would be 191, so the content's 150 wins. Nothing goes below 100, neither in a
  // 300 wide window nor with content of 60, and an unknown content width gives 170 at 1920.
  for (const Case& c : {Case{150, 600, 100}, Case{150, 800, 112}, Case{150, 1024, 143},
                        Case{150, 1366, 150}, Case{150, 1920, 150}, Case{150, 300, 100},
                        Case{std::nullopt, 1920, 170}, Case{60, 1920, 100}}) {
    EXPECT_EQ(app::compute_sidebar_width(c.content, c.window), c.expected) << c.window;
  }
}

// 2.5 goes down to 2 and 3.5 up to 4, since a half goes to the even neighbour; rounding halves up
// would give 3 for the first.
TEST(ResourceLine, RoundsHalvesToEven) {
  EXPECT_EQ(app::resource_usage_text(7.4, 58.0), "CPU 7%  |  RAM 58%");
  EXPECT_EQ(app::resource_usage_text(2.5, 3.5), "CPU 2%  |  RAM 4%");
  EXPECT_EQ(app::resource_usage_text(99.6, 0.0), "CPU 100%  |  RAM 0%");
}

class MainWindowSidebarTest : public ::testing::Test {
 protected:
  // The translator is shared by the whole process, so a language set by one test would otherwise
  // reach the tests after it.
  void TearDown() override { translator().set_language("ar"); }
  test::TempProgramDir dir_;
};

QStringList button_texts(const app::POSApp& window) {
  QStringList texts;
  for (auto* b : window.sidebar()->nav_buttons()) texts << b->text();
  return texts;
}

TEST_F(MainWindowSidebarTest, ButtonsAreTheFilteredEntriesInTheirLanguage) {
  translator().set_language("en");
  auto window = test::loaded_window(test::employee("cashier", {"pos"}));
  // The two leading spaces belong to the button's text. Logout is checked apart because it is not
  // among the navigation buttons.
  EXPECT_EQ(button_texts(*window), (QStringList{"  Sales", "  Expenses"}));
  EXPECT_EQ(window->sidebar()->logout_btn()->text(), "  Logout");
}

TEST_F(MainWindowSidebarTest, FirstPageIsTheFirstTheEmployeeMayOpen) {
  auto window = test::loaded_window(test::employee("manager", {"reports", "customers"}));
  // Customers comes before reports in the menu, so it opens first although the permissions name
  // reports first.
  EXPECT_EQ(window->tab_key(), "customers");
  // Refused pages are not shown, whoever asks.
  EXPECT_FALSE(window->show_page("sales"));
  EXPECT_FALSE(window->show_page("users"));
  EXPECT_EQ(window->tab_key(), "customers");
  EXPECT_TRUE(window->show_page("reports"));
  EXPECT_EQ(window->tab_key(), "reports");
}

TEST_F(MainWindowSidebarTest, UsersEntryOpensTheEmployeesPage) {
  auto window = test::loaded_window(test::employee("admin", {}));
  ASSERT_TRUE(window->show_page("users"));
  EXPECT_NE(qobject_cast<EmployeesTab*>(window->tab()), nullptr);
}

// An employee without permissions still gets a window, so code that uses tab() has to expect null.
TEST_F(MainWindowSidebarTest, NoPermissionsShowsNoPage) {
  auto window = test::loaded_window(test::employee("cashier", {}));
  EXPECT_TRUE(window->sidebar()->nav_buttons().isEmpty());
  EXPECT_EQ(window->tab(), nullptr);
}

TEST_F(MainWindowSidebarTest, OrdersEntryFollowsTheLocalSwitch) {
  set_plugin_local_state("web_orders", false);
  auto window = test::loaded_window(test::employee("admin", {"web_orders"}));
  // Eleven of the twelve entries remain: neither the admin role nor the web_orders permission
  // brings back a page that is switched off locally.
  EXPECT_EQ(window->sidebar()->nav_buttons().size(), 11);
  EXPECT_FALSE(window->show_page("web_orders_nav"));
}

TEST_F(MainWindowSidebarTest, ActiveMarkFollowsTheShownPage) {
  translator().set_language("en");
  auto window = test::loaded_window(test::employee("admin", {}));
  // Reads the buttons afresh at each call, and returns a list so that a second marked button would
  // show up in the comparison.
  auto active = [&] {
    QStringList marked;
    for (auto* b : window->sidebar()->nav_buttons()) {
      if (b->property("active").toBool()) marked << b->text().trimmed();
    }
    return marked;
  };
  EXPECT_EQ(active(), QStringList{"Sales"});
  window->show_page("reports");
  EXPECT_EQ(active(), QStringList{"Reports"});
  // A text inside two labels marks both.
  window->sidebar()->set_active_btn("s");
  // "Sales" and "Reports" both contain an "s", which is enough for two marks; the exact number
  // depends on the other labels.
  EXPECT_GE(active().size(), 2);
}

TEST_F(MainWindowSidebarTest, ArabicPutsTheSidebarOnTheRight) {
  for (const char* lang : {"ar", "en"}) {
    translator().set_language(lang);
    auto window = test::loaded_window(test::employee("admin", {}));
    window->resize(1300, 850);
    window->show();
    // Positions mean something only after the window is shown and its layout events have run.
    test::flush_events();
    // Both corners are mapped into the window's own coordinates, because x() alone is relative to
    // each widget's parent.
    const int sidebar_x = window->sidebar()->mapTo(window.get(), QPoint(0, 0)).x();
    const int content_x = window->page_host()->mapTo(window.get(), QPoint(0, 0)).x();
    if (QString(lang) == "ar") {
      EXPECT_GT(sidebar_x, content_x);
    } else {
      EXPECT_LT(sidebar_x, content_x);
    }
  }
}

}  // namespace
}  // namespace pos
