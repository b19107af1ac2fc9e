/*
 * Drives the picker and its drop-down list through real widgets on an 800 by 600 overlay and
 * checks the list's size, place, opening and closing. Each test builds a picker, opens its list by
 * a click on the button or by show_dropdown, then reads dropdown_frame, rows, btn and get.
 * Positions are in overlay coordinates, so the expected numbers follow from where the picker was
 * put and its height of 45.
 */
#include "customers/internal_combo_box.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <memory>

#include "support/widget_test_util.h"

namespace pos::test {
namespace {

class InternalComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    overlay = std::make_unique<QWidget>();
    overlay->resize(800, 600);
    overlay->show();
    flush_events();
  }
  // Events are flushed after the move and show, so the picker is laid out before a test opens its
  // list.
  InternalComboBox* picker(const QStringList& values, QPoint at = {100, 100}, int width = 320) {
    auto* p = new InternalComboBox(overlay.get(), values, width, 45, "first", overlay.get());
    p->move(at);
    p->show();
    flush_events();
    return p;
  }
  std::unique_ptr<QWidget> overlay;
};

TEST_F(InternalComboBoxTest, ListHeightFollowsTheValues) {
  const struct {
    QStringList values;
    // 40 for each row plus 10, and never under 40: three values give 3 * 40 + 10 = 130, while none
    // would give 10 and get 40.
    int height;
  } cases[] = {{{}, 40}, {{"a"}, 50}, {{"a", "b", "c"}, 130}};
  for (const auto& c : cases) {
    InternalComboBox* p = picker(c.values);
    p->show_dropdown();
    ASSERT_TRUE(p->is_open());
    EXPECT_EQ(p->dropdown_frame()->height(), c.height) << c.values.size();
    EXPECT_EQ(p->rows().size(), c.values.size());
    // Right below the picker, its left edge on the picker's.
    EXPECT_EQ(p->dropdown_frame()->geometry().topLeft(), QPoint(100, 145));
    p->hide_dropdown();
    delete p;
  }
}

TEST_F(InternalComboBoxTest, AListOpenedBeforeLayoutIsAtLeastAHundredWide) {
  auto* hidden = new InternalComboBox(overlay.get(), {"a"}, 60, 45, "", overlay.get());
  // Never shown and 1 pixel wide, so the list can't take its width from the picker and falls back
  // to 100.
  hidden->resize(1, 1);
  hidden->show_dropdown();
  ASSERT_TRUE(hidden->is_open());
  EXPECT_EQ(hidden->dropdown_frame()->width(), 100);
}

TEST_F(InternalComboBoxTest, ChoosingARowSetsTheValueAndCloses) {
  InternalComboBox* p = picker({"Retail", "Wholesale"});
  p->btn()->click();
  ASSERT_TRUE(p->is_open());
  p->set("Special");
  EXPECT_TRUE(p->is_open()) << "set leaves the list open";
  EXPECT_EQ(p->rows().size(), 2);
  EXPECT_EQ(p->btn()->text(), "Special");
  p->rows()[1]->click();
  EXPECT_FALSE(p->is_open());
  EXPECT_EQ(p->get(), "Wholesale");
  EXPECT_EQ(p->btn()->text(), "Wholesale");
  p->btn()->click();
  EXPECT_TRUE(p->is_open());
  p->btn()->click();
  EXPECT_FALSE(p->is_open()) << "its own button closes it once";
}

TEST_F(InternalComboBoxTest, PressesOnTheEdgeStayInsideAndPressesOutsideClose) {
  InternalComboBox* p = picker({"a", "b"});
  p->show_dropdown();
  const QRect list(p->dropdown_frame()->mapToGlobal(QPoint(0, 0)), p->dropdown_frame()->size());
  // Adding the full size lands one pixel past the last one QRect counts as its own, so this passes
  // only with inclusive edges.
  p->check_click_outside(list.topLeft() + QPoint(list.width(), list.height()));
  EXPECT_TRUE(p->is_open()) << "the right and bottom edges count as inside";
  p->check_click_outside(p->btn()->mapToGlobal(QPoint(5, 5)));
  EXPECT_TRUE(p->is_open()) << "left to the button's own command";
  QTest::mouseClick(overlay.get(), Qt::LeftButton, {}, QPoint(700, 550));
  EXPECT_FALSE(p->is_open());
  EXPECT_EQ(p->get(), "first");
}

TEST_F(InternalComboBoxTest, AListThatDoesNotFitBelowOpensAboveInsideTheOverlay) {
  QStringList many;
  for (int i = 0; i < 8; ++i) many << QString::number(i);
  // The picker ends at 545, leaving 55 below for a list of 8 * 40 + 10 = 330. Above there are 500,
  // so the list spans 170 to 500.
  InternalComboBox* low = picker(many, {600, 500});
  low->show_dropdown();
  const QRect r = low->dropdown_frame()->geometry();
  EXPECT_EQ(r.height(), 330);
  // QRect::bottom() is top + height - 1, hence the added 1.
  EXPECT_EQ(r.bottom() + 1, 500) << "above the picker";
  EXPECT_TRUE(overlay->rect().contains(r)) << "never past the overlay";

  QStringList lots;
  // Forty rows would need 1610. The picker covers 200 to 245, which leaves 200 above and 355
  // below.
  for (int i = 0; i < 40; ++i) lots << QString::number(i);
  InternalComboBox* mid = picker(lots, {100, 200});
  mid->show_dropdown();
  EXPECT_TRUE(overlay->rect().contains(mid->dropdown_frame()->geometry()))
      << "too long for either side: it scrolls on the roomier one";
}

TEST_F(InternalComboBoxTest, WithoutAnOverlayParentItNeverOpens) {
  // The last argument is left out here: the button still shows its value, but a click opens
  // nothing.
  auto* p = new InternalComboBox(overlay.get(), {"a"}, 320, 45, "kept");
  p->btn()->click();
  EXPECT_FALSE(p->is_open());
  EXPECT_EQ(p->btn()->text(), "kept");
}

}  // namespace
}  // namespace pos::test
