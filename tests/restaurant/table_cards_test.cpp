// Table cards on the floor: the empty hint, adding, dragging past the threshold and clamping to
// the floor, the click that opens the details, and the details dialog's save and delete.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "core/translator.h"
#include "floor_fixture.h"
#include "support/widget_test_util.h"

namespace pos::restaurant {
namespace {

using test::flush_events;

// Drives the page with simulated presses and button clicks, then compares the cards on the floor,
// the details dialog and the database row. Rows are inserted before the page is opened, since its
// cards come from what it loads. Positions are pixels of the floor's viewport, so tests that
// depend on the floor's edges set its size first. Message boxes are recorded in boxes, which also
// gives the answer to a question, and a null detail() means that no dialog is open.
TEST_F(FloorPlanTest, AnEmptyFloorShowsItsHintInTheMiddle) {
  open_page();
  set_floor_size(600, 300);
  EXPECT_EQ(floor()->empty_hint_centre(), QPointF(300, 150));
  // A floor that has no size yet counts as 800 x 500.
  set_floor_size(0, 0);
  EXPECT_EQ(floor()->empty_hint_centre(), QPointF(400, 250));
  page->findChild<QPushButton*>("restaurant_tables_add_btn")->click();
  // One card is enough to remove the hint. As the first table it takes slot 0, at (40, 40).
  EXPECT_FALSE(floor()->empty_hint_centre());
  ASSERT_EQ(floor()->card_ids().size(), 1u);
  EXPECT_EQ(floor()->card_position(floor()->card_ids()[0]), QPointF(40, 40));
}

TEST_F(FloorPlanTest, AddedTablesTakeTheNextSlotOfTheLoadedCards) {
  // All six cards lie on one spot away from the grid, so the new slot can only come from their
  // count: 6 gives the first column of the second row, (40, 160).
  for (int i = 0; i < 6; ++i) insert_table(QString::number(i + 1), 500, 500);
  open_page();
  page->findChild<QPushButton*>("restaurant_tables_add_btn")->click();
  const std::vector<qint64> ids = floor()->card_ids();
  ASSERT_EQ(ids.size(), 7u);
  EXPECT_EQ(floor()->card_position(ids.back()), QPointF(40, 160));
  EXPECT_EQ(table_row(ids.back()).text(0), "7");
}

TEST_F(FloorPlanTest, DraggingPastTheThresholdStoresTheClampedPosition) {
  struct Case {
    QPoint motion;
    QPointF dropped;
    bool opens_details;
  };
  // The axes are judged separately: (4, 4) is a longer way than (5, 0) and still counts as a
  // click, while 5 px along one axis starts a drag. The lower right limit leaves room for the
  // card's 110 x 95 px.
  const std::vector<Case> cases{
      {{4, 4}, {100, 100}, true},                                    // still a click
      {{-4, 3}, {100, 100}, true},     {{5, 0}, {105, 100}, false},  // the card jumps the whole way
      {{0, -5}, {100, 95}, false},     {{2000, 2000}, {690, 505}, false},  // 800 - 110, 600 - 95
      {{-2000, -2000}, {0, 0}, false},
  };
  const qint64 id = insert_table("1", 100, 100);
  for (const Case& c : cases) {
    {
      auto conn = connect_db();
      // The drags store their result, so the row goes back to (100, 100) before each case.
      conn.execute("UPDATE restaurant_tables SET pos_x = 100, pos_y = 100");
      conn.commit();
    }
    // A new page loads the reset position, and a dialog left open by a click case does not count
    // in the next one.
    open_page();
    set_floor_size(800, 600);
    // 50 px inside the card on both axes, so the press lands on it.
    const QPoint at(150, 150);
    press(at);
    move(at + c.motion);
    release(at + c.motion);
    flush_events();
    // Columns 2 and 3 of table_row are x and y. The row and the card are both checked, because a
    // clamped drop must reach the database as well as the screen.
    EXPECT_EQ(QPointF(table_row(id).real(2), table_row(id).real(3)), c.dropped)
        << c.motion.x() << "," << c.motion.y();
    EXPECT_EQ(floor()->card_position(id), c.dropped);
    EXPECT_EQ(detail() != nullptr, c.opens_details) << c.motion.x() << "," << c.motion.y();
  }
}

TEST_F(FloorPlanTest, ADragBroughtBackToItsStartStaysADrag) {
  const qint64 id = insert_table("1", 100, 100);
  open_page();
  set_floor_size(800, 600);
  press({150, 150});
  move({170, 150});
  // The card keeps its distance from the pointer: 20 px of motion take it from 100 to 120.
  EXPECT_EQ(floor()->card_position(id), QPointF(120, 100));
  move({150, 150});
  release({150, 150});
  // Press and release are at the same point, yet no dialog opens: once the threshold is passed,
  // the gesture stays a drag until the release.
  EXPECT_FALSE(detail());
  EXPECT_EQ(floor()->card_position(id), QPointF(100, 100));
}

TEST_F(FloorPlanTest, TheTopCardTakesThePressAndLinesUnderItAreUntouched) {
  insert_table("1", 100, 100);
  const qint64 top = insert_table("2", 150, 100);
  const qint64 line = insert_line(0, 120, 400, 120);
  open_page();
  set_floor_size(800, 600);
  // Both cards cover this point and the line runs through it. The card inserted later lies on top
  // and moves by the full 100 px.
  press({170, 120});
  move({170, 220});
  release({170, 220});
  EXPECT_EQ(floor()->card_position(top), QPointF(150, 200));
  EXPECT_FALSE(page->selected_line_id());
  EXPECT_EQ(line_row(line), (std::vector<double>{0, 120, 400, 120}));
}

TEST_F(FloorPlanTest, OneDetailsDialogAtATime) {
  insert_table("1", 100, 100);
  open_page();
  click({150, 150});
  ModalWindow* first = detail();
  ASSERT_TRUE(first);
  click({150, 150});
  // Counts the dialogs in the window, because detail() alone would not reveal a second one.
  EXPECT_EQ(window->findChildren<ModalWindow*>().size(), 1);
  first->btn_close()->click();
  flush_events();
  EXPECT_FALSE(page->detail_open());
  click({150, 150});
  EXPECT_TRUE(detail());
  // Still one, so the closed dialog is no longer a child of the window.
  EXPECT_EQ(window->findChildren<ModalWindow*>().size(), 1);
}

TEST_F(FloorPlanTest, ThePointerShowsTheMoveCursorOverACardInEveryMode) {
  insert_table("1", 100, 100);
  open_page();
  const auto hover = [this](QPoint at) {
    // A move with no button held is a hover, unlike the moves of a drag. It goes to the viewport,
    // whose cursor is then read.
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(viewport()->mapToGlobal(at)),
                  Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &e);
    return viewport()->cursor().shape();
  };
  EXPECT_EQ(hover({150, 150}), Qt::SizeAllCursor);
  EXPECT_EQ(hover({500, 400}), Qt::ArrowCursor);
  // Drawing turns the arrow over free floor into a cross, but a card keeps its own cursor.
  page->findChild<QPushButton*>("restaurant_tables_draw_line_btn")->click();
  EXPECT_EQ(hover({150, 150}), Qt::SizeAllCursor);
  EXPECT_EQ(hover({500, 400}), Qt::CrossCursor);
}

class TableDetailTest : public FloorPlanTest {
 protected:
  // Clicks 50 px inside the card's corner, wherever the card stands. It returns void because the
  // ASSERT_ macros leave a function with a bare return; they end this helper, not the calling
  // test.
  void open_detail(qint64 id) {
    open_page();
    const auto pos = floor()->card_position(id);
    ASSERT_TRUE(pos);
    click((*pos + QPointF(50, 50)).toPoint());
    ASSERT_TRUE(detail());
  }
  // Looks in the dialog that is open at the moment of the call, so one has to be open.
  QLineEdit* entry(const char* name) { return detail()->findChild<QLineEdit*>(name); }
  QPushButton* button(const char* name) { return detail()->findChild<QPushButton*>(name); }
};

TEST_F(TableDetailTest, SavingChecksTheNumberAndTheSeats) {
  struct Case {
    QString number;
    QString seats;
    QString warning;  // empty: saved
  };
  // The accepted case comes last: it renames the table to 7, while the refused ones expect the row
  // to hold 1.
  const std::vector<Case> cases{
      {"  ", "4", "restaurant_tables_number_required"},
      {"2", "4", "restaurant_tables_number_exists"},
      {"5", "2.5", "restaurant_tables_seats_invalid"},
      {"5", "abc", "restaurant_tables_seats_invalid"},
      {" 7 ", "٦", ""},
  };
  const qint64 id = insert_table("1", 100, 100);
  insert_table("2", 300, 100);
  for (const Case& c : cases) {
    open_detail(id);
    entry("table_number_entry")->setText(c.number);
    entry("table_seats_entry")->setText(c.seats);
    // Drops the box of the case before, so that the size check counts this save alone.
    boxes.boxes.clear();
    button("table_save_btn")->click();
    flush_events();
    if (c.warning.isEmpty()) {
      EXPECT_TRUE(boxes.boxes.empty());
      EXPECT_FALSE(detail());
      EXPECT_EQ(table_row(id).text(0), "7");
      EXPECT_EQ(table_row(id).integer(1), 6);
    } else {
      ASSERT_EQ(boxes.boxes.size(), 1u) << c.number.toStdString();
      EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Warning);
      EXPECT_EQ(boxes.boxes[0].text, _(c.warning));
      EXPECT_TRUE(detail()) << "the dialog stays open";
      // The entry keeps the text as typed, spaces included, so the user can correct it.
      EXPECT_EQ(entry("table_number_entry")->text(), c.number);
      EXPECT_EQ(table_row(id).text(0), "1");
    }
  }
}

TEST_F(TableDetailTest, DeletingAsksFirst) {
  const qint64 id = insert_table("3", 100, 100);
  open_detail(id);
  // The recorded question box is answered with no, which must leave both the dialog and the row as
  // they were.
  boxes.answer_yes = false;
  button("table_delete_btn")->click();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, MessageKind::YesNo);
  EXPECT_TRUE(detail());
  EXPECT_EQ(table_row(id).integer(4), 1);
  boxes.answer_yes = true;
  button("table_delete_btn")->click();
  flush_events();
  EXPECT_FALSE(detail());
  // The row stays, with is_active at 0, and its card leaves the floor.
  EXPECT_EQ(table_row(id).integer(4), 0);
  EXPECT_TRUE(floor()->card_ids().empty());
}

TEST_F(TableDetailTest, ADatabaseFailureIsShownAndLeavesTheDialogOpen) {
  const qint64 id = insert_table("1", 100, 100);
  open_detail(id);
  {
    auto c = connect_db();
    c.execute_script(
        "CREATE TRIGGER refuse BEFORE UPDATE ON restaurant_tables "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  entry("table_number_entry")->setText("9");
  // The capture surrounds the click alone; reading the text below also ends it.
  testing::internal::CaptureStderr();
  button("table_save_btn")->click();
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("[restaurant_tables_module] "), std::string::npos);
  EXPECT_NE(console.find("refused"), std::string::npos);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Error);
  EXPECT_TRUE(detail());
  EXPECT_EQ(table_row(id).text(0), "1");
}

TEST_F(TableDetailTest, ATableGoneSinceTheFloorLoadedIsAnError) {
  const qint64 id = insert_table("1", 100, 100);
  open_detail(id);
  {
    auto c = connect_db();
    // Removes the row behind the open dialog, which still holds its id.
    c.execute("DELETE FROM restaurant_tables");
    c.commit();
  }
  button("table_save_btn")->click();
  flush_events();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(boxes.boxes[0].text, _("restaurant_tables_table_gone"));
  EXPECT_EQ(count("restaurant_tables"), 0);
  // The failed save also takes the stale card off the floor.
  EXPECT_TRUE(floor()->card_ids().empty());
}

}  // namespace
}  // namespace pos::restaurant
