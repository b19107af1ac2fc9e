// Wall lines on the floor: drawing with two presses, the eraser, selecting, the endpoint handles
// and their drags, deleting the selected line, and the cursors of the modes.
#include <gtest/gtest.h>

#include <QPushButton>

#include "core/translator.h"
#include "floor_fixture.h"
#include "support/widget_test_util.h"
#include "ui/logic/bidi_text.h"

namespace pos::restaurant {
namespace {

using test::flush_events;

// Each test opens the page with open_page() and then works through these two helpers. Lines
// inserted before that call are the ones the page shows.
class WallLineWidgetTest : public FloorPlanTest {
 protected:
  // Looks the button up by object name. An unknown name gives null, and the callers use the result
  // unchecked, so a renamed button crashes the test instead of failing it.
  QPushButton* button(const char* name) { return page->findChild<QPushButton*>(name); }
  // isVisible() also needs every parent to be visible, so this is true only on a page that is
  // really shown.
  bool delete_shown() { return button("restaurant_tables_delete_line_btn")->isVisible(); }
};

TEST_F(WallLineWidgetTest, TwoPressesStoreALineAndTheModeStaysOn) {
  open_page();
  button("restaurant_tables_draw_line_btn")->click();
  EXPECT_TRUE(page->line_mode());
  EXPECT_EQ(viewport()->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(button("restaurant_tables_draw_line_btn")->text(),
            ic(_("restaurant_tables_finish_line_btn")));
  // The first press only sets the marker. The row count below stays 0 until the second press gives
  // the line its other end.
  click({50, 60});
  EXPECT_EQ(floor()->marker_centre(), QPointF(50, 60));
  EXPECT_EQ(count("restaurant_wall_lines"), 0);
  click({250, 60});
  EXPECT_FALSE(floor()->marker_centre());
  ASSERT_EQ(floor()->line_ids().size(), 1u);
  // A row reads start x, start y, end x, end y, in the order of the two presses.
  EXPECT_EQ(line_row(floor()->line_ids()[0]), (std::vector<double>{50, 60, 250, 60}));
  EXPECT_TRUE(page->line_mode());
  EXPECT_FALSE(page->selected_line_id());
  // Leaving the mode between two presses stores nothing.
  click({10, 10});
  // The button that started the mode also ends it. The pending start at (10, 10) goes with its
  // marker, and the count stays at the one line stored before.
  button("restaurant_tables_draw_line_btn")->click();
  EXPECT_FALSE(floor()->marker_centre());
  EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(count("restaurant_wall_lines"), 1);
}

TEST_F(WallLineWidgetTest, APressOnACardNeitherEndsNorStartsALine) {
  insert_table("1", 300, 300);
  open_page();
  button("restaurant_tables_draw_line_btn")->click();
  click({50, 50});
  // The press falls inside the card placed at (300, 300), which takes it even in line mode.
  click({350, 350});  // the card: its details open
  ASSERT_TRUE(detail());
  detail()->close_modal();
  flush_events();
  EXPECT_EQ(count("restaurant_wall_lines"), 0);
  // The start at (50, 50) outlived the press on the card, so this press completes that line. Had
  // the card counted as a point, the row would hold 350, 350.
  click({100, 50});
  ASSERT_EQ(floor()->line_ids().size(), 1u);
  EXPECT_EQ(line_row(floor()->line_ids()[0]), (std::vector<double>{50, 50, 100, 50}));
}

TEST_F(WallLineWidgetTest, TheEraserDeletesAtOnceWithoutAQuestion) {
  // The two lines cross at (200, 100), and b is inserted later, which decides the shared press
  // below.
  const qint64 a = insert_line(0, 100, 400, 100);
  const qint64 b = insert_line(200, 0, 200, 400);
  open_page();
  click({50, 100});
  EXPECT_EQ(page->selected_line_id(), a);
  button("restaurant_tables_eraser_btn")->click();
  EXPECT_FALSE(page->selected_line_id()) << "entering a mode clears the selection";
  EXPECT_FALSE(delete_shown());
  EXPECT_EQ(viewport()->cursor().shape(), Qt::BitmapCursor);
  click({500, 500});  // nothing there
  // Both lines are at distance 0 here. One press removes one line, so a must still be stored.
  click({200, 100});  // both lines: the newer one goes
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(line_row(b).empty());
  EXPECT_FALSE(line_row(a).empty());
  // 4 px beside the line is near enough: the eraser needs no exact hit.
  click({50, 104});
  EXPECT_EQ(count("restaurant_wall_lines"), 0);
  EXPECT_TRUE(page->eraser_mode());
  // The draw-line button ends the eraser.
  button("restaurant_tables_draw_line_btn")->click();
  EXPECT_FALSE(page->eraser_mode());
  EXPECT_TRUE(page->line_mode());
  EXPECT_EQ(button("restaurant_tables_eraser_btn")->text(), ic(_("restaurant_tables_eraser_btn")));
}

TEST_F(WallLineWidgetTest, SelectingShowsHandlesAndTheDeleteButton) {
  const qint64 a = insert_line(100, 100, 300, 100);
  const qint64 b = insert_line(100, 200, 300, 200);
  open_page();
  // The reach includes its limit: the line lies at y = 100 and the press at y = 108.
  click({200, 108});  // exactly 8 px away
  EXPECT_EQ(page->selected_line_id(), a);
  EXPECT_TRUE(delete_shown());
  EXPECT_EQ(floor()->handle_centre(LineEnd::start), QPointF(100, 100));
  EXPECT_EQ(floor()->handle_centre(LineEnd::end), QPointF(300, 100));
  // 5 px above b and 95 px from a, so the selection and both handles move to b.
  click({200, 195});
  EXPECT_EQ(page->selected_line_id(), b);
  EXPECT_EQ(floor()->handle_centre(LineEnd::start), QPointF(100, 200));
  // Choosing another line must reuse the delete button, not add a second one.
  EXPECT_EQ(page->findChildren<QPushButton*>("restaurant_tables_delete_line_btn").size(), 1);
  click({600, 500});
  EXPECT_FALSE(page->selected_line_id());
  EXPECT_FALSE(floor()->handle_centre(LineEnd::start));
  EXPECT_FALSE(delete_shown());
}

TEST_F(WallLineWidgetTest, AHandleDragWritesItsOwnEndAndStopsAtZero) {
  // The point where the drag ends, and the whole row expected afterwards, including the end that
  // was not dragged.
  struct Case {
    LineEnd end;
    QPoint to;
    std::vector<double> stored;
  };
  // Each coordinate is held at 0 by itself: a drop at (-30, 40) stores 0, 40, and one at (500, -9)
  // stores 500, 0.
  const std::vector<Case> cases{
      {LineEnd::start, {-30, 40}, {0, 40, 300, 100}},
      {LineEnd::end, {500, -9}, {100, 100, 500, 0}},
      {LineEnd::end, {900, 700}, {100, 100, 900, 700}},    // no upper bound
      {LineEnd::start, {103, 102}, {103, 102, 300, 100}},  // no threshold
  };
  for (const Case& c : cases) {
    const qint64 id = insert_line(100, 100, 300, 100);
    open_page();
    click({200, 100});
    ASSERT_EQ(page->selected_line_id(), id);
    // The handle is grabbed 3 px right of and 2 px below its centre, yet the end lands on the
    // pointer itself: no grab offset is kept. In the last case the pointer stays at (103, 102),
    // and the end still goes there.
    const QPoint handle =
        (c.end == LineEnd::start ? QPoint(100, 100) : QPoint(300, 100)) + QPoint(3, 2);
    press(handle);
    EXPECT_EQ(page->selected_line_id(), id) << "the press does not reach the floor";
    move(c.to);
    // While the button is down, the drawn line already follows the pointer within the limit at 0,
    // but the row keeps its old ends.
    const QLineF drawn = *floor()->drawn_line(id);
    EXPECT_EQ(c.end == LineEnd::start ? drawn.p1() : drawn.p2(),
              QPointF(std::max(0, c.to.x()), std::max(0, c.to.y())));
    EXPECT_EQ(line_row(id), (std::vector<double>{100, 100, 300, 100})) << "stored at the release";
    release(c.to);
    EXPECT_EQ(line_row(id), c.stored);
    EXPECT_EQ(page->selected_line_id(), id);
    EXPECT_TRUE(floor()->handle_centre(c.end));
    // Each case inserts its own line at the same place, so this one is removed before the next
    // page opens.
    auto conn = connect_db();
    conn.execute("DELETE FROM restaurant_wall_lines");
    conn.commit();
  }
}

TEST_F(WallLineWidgetTest, HandlesAreCoveredByLaterLinesAndTheEndHandleIsOnTop) {
  const qint64 a = insert_line(100, 100, 106, 100);  // handles overlap
  const qint64 b = insert_line(300, 100, 400, 100);
  const qint64 c = insert_line(400, 0, 400, 200);  // drawn across b's end handle
  open_page();
  click({103, 106});
  ASSERT_EQ(page->selected_line_id(), a);
  // The point is 3 px from both handle centres. The end handle takes the press, so 106, 100
  // becomes 150, 150 and the start stays.
  press({103, 100});
  move({150, 150});
  release({150, 150});
  EXPECT_EQ(line_row(a), (std::vector<double>{100, 100, 150, 150}));

  click({350, 104});
  ASSERT_EQ(page->selected_line_id(), b);
  // 4 px below b's end and exactly on c. The unchanged row of b shows that no handle drag began.
  click({400, 104});  // on c, over b's end handle: a press on the floor that selects c
  EXPECT_EQ(page->selected_line_id(), c);
  EXPECT_EQ(line_row(b), (std::vector<double>{300, 100, 400, 100}));
}

TEST_F(WallLineWidgetTest, DeletingTheSelectedLineAsksFirst) {
  const qint64 a = insert_line(0, 100, 400, 100);
  const qint64 b = insert_line(0, 300, 400, 300);
  open_page();
  click({50, 100});
  // The first answer is No: one question is asked, and the line, its selection and its row all
  // stay.
  boxes.answer_yes = false;
  button("restaurant_tables_delete_line_btn")->click();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, MessageKind::YesNo);
  EXPECT_EQ(page->selected_line_id(), a);
  EXPECT_FALSE(line_row(a).empty());
  boxes.answer_yes = true;
  button("restaurant_tables_delete_line_btn")->click();
  EXPECT_TRUE(line_row(a).empty());
  EXPECT_FALSE(page->selected_line_id());
  EXPECT_FALSE(delete_shown());
  // Only the selected line is gone; b is still on the floor.
  EXPECT_EQ(floor()->line_ids(), std::vector<qint64>{b});
}

TEST_F(WallLineWidgetTest, AFailedEndpointStoreSnapsTheLineBack) {
  const qint64 id = insert_line(100, 100, 300, 100);
  open_page();
  click({200, 100});
  {
    // The trigger comes after the page has loaded and the line is selected, so only the store at
    // the release meets it. RAISE(ABORT) makes that UPDATE fail and leaves the row as it was.
    auto c = connect_db();
    c.execute_script(
        "CREATE TRIGGER refuse BEFORE UPDATE ON restaurant_wall_lines "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  // Capturing spans just the drag, and it has to end before the text can be searched.
  testing::internal::CaptureStderr();
  press({300, 100});
  move({350, 150});
  release({350, 150});
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("[restaurant_tables_module] "), std::string::npos);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Error);
  // Picture and row must agree again: the dragged end returns from (350, 150) to (300, 100).
  EXPECT_EQ(floor()->drawn_line(id), QLineF(100, 100, 300, 100));
  EXPECT_EQ(line_row(id), (std::vector<double>{100, 100, 300, 100}));
}

}  // namespace
}  // namespace pos::restaurant
