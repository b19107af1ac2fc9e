// The floor plan page and its details dialog fit every till screen in both directions, and the
// keyboard comes back to the floor when the dialog closes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "core/db.h"
#include "floor_fixture.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/widget_test_util.h"

namespace pos::restaurant {
namespace {

using test::flush_events;

TEST_F(FloorPlanTest, PageAndDetailsFitEveryScreenInBothDirections) {
  insert_table("12", 40, 40);
  insert_line(10, 300, 600, 300);
  // A table of a hall, with a long label and a hundred and twenty seats.
  const qint64 hall = insert_table("1280", 400, 40);
  {
    auto c = connect_db();
    c.execute(
        "UPDATE restaurant_tables SET label = 'Salle des fêtes, côté jardin et terrasse "
        "couverte', capacity = 120 WHERE id = ?",
        {hall});
    c.commit();
  }
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      open_page();
      ASSERT_TRUE(test::show_on_screen(window.get(), size));
      click({200, 300});  // a selected line brings its delete button
      ASSERT_TRUE(page->selected_line_id());
      flush_events();
      test::expect_layout_clean(window.get(), "floor plan");
      // Table 12, then the hall's.
      for (const QPoint at : {QPoint(60, 60), QPoint(420, 60)}) {
        click(at);
        ASSERT_TRUE(detail());
        flush_events();
        test::expect_layout_clean(window.get(), "table details at " + std::to_string(at.x()));
        detail()->close_modal();
        flush_events();
        EXPECT_TRUE(floor()->hasFocus()) << lang << " " << size.width();
      }
    }
  }
}

// An empty floor's hint stands whole in the floor's middle at every till size, in both
// directions and both looks, also after the floor took its size.
TEST_F(FloorPlanTest, AnEmptyFloorShowsItsWholeHintOnEveryScreen) {
  for (const test::AuditCase& c : test::audit_cases()) {
    const test::AuditCaseScope scope(c);
    open_page();
    ASSERT_TRUE(test::show_on_screen(window.get(), c.size));
    flush_events();
    test::expect_layout_clean(window.get(), "empty floor " + c.name());
    const std::optional<QPointF> centre = floor()->empty_hint_centre();
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x(), viewport()->width() / 2.0, 2) << c.name();
  }
}

TEST_F(FloorPlanTest, TheToolRowRunsFromTheStartSide) {
  insert_line(10, 300, 600, 300);
  for (const char* lang : {"ar", "en"}) {
    test::LanguageGuard guard(lang);
    open_page();
    click({200, 300});
    const auto x = [this](const char* name) {
      return page->findChild<QPushButton*>(name)->mapTo(page, QPoint(0, 0)).x();
    };
    std::vector<int> xs{x("restaurant_tables_delete_line_btn"),
                        x("restaurant_tables_draw_line_btn"), x("restaurant_tables_eraser_btn"),
                        x("restaurant_tables_add_btn")};
    const int title =
        page->findChild<QLabel*>("restaurant_tables_title")->mapTo(page, QPoint(0, 0)).x();
    if (QString(lang) == "en") {
      EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
      EXPECT_LT(title, xs.front());
    } else {
      EXPECT_TRUE(std::is_sorted(xs.rbegin(), xs.rend()));
      EXPECT_GT(title, xs.front());
    }
  }
}

}  // namespace
}  // namespace pos::restaurant
