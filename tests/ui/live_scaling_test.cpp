/*
 * Checks how a page's registered widgets follow its size. The page's width and height become two
 * ratios against 1366 by 850, and those ratios set the heights, widths and fonts of the recorded
 * widgets. Tests drive this through set_size, through real resize events, or by handing ratios
 * straight to apply_live_scale. Records and applied ratios live in the page, so each test that
 * needs them builds its own.
 */
#include "ui/live_scaling.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <memory>

#include "ui/custom_tree_table.h"
#include "ui_test_util.h"

namespace pos {
namespace {

class Page : public QWidget, public LiveScalingMixin {
 public:
  // The scaling state is set up before the first registration. Label and area are children of the
  // page, which deletes them unless a test already has.
  Page() {
    _init_live_scaling();
    label = new QLabel("total", this);
    _register_scale(label, 40, 200, 14, "Cairo", true);
    area = new QWidget(this);
    _register_dynamic_height(area, 300);
    table = new CustomTreeTable(this, {"a", "b"});
    _register_custom_table_scale(table);
  }
  // A hidden page takes its new size at once and gets its resize event only when shown.
  void set_size(int w, int h) {
    resize(w, h);
    on_live_scale_configure();
  }
  using LiveScalingMixin::_register_scale;
  using LiveScalingMixin::_register_tree_scale;
  using LiveScalingMixin::_scale_current;
  using LiveScalingMixin::_scale_current_h;
  using LiveScalingMixin::_scale_custom_tables;
  using LiveScalingMixin::_scale_heights;
  using LiveScalingMixin::_scale_trees;
  using LiveScalingMixin::_scale_widgets;

  QLabel* label;
  QWidget* area;
  CustomTreeTable* table;
};

// The larger of base by ratio and base by floor wins, and halves go to the even number. For 35 at
// 0.65 the ratio gives 22.75 but the floor 0.7 gives 24.5, so 24 is wanted; 180 at 0.5 stops at 99
// instead of 90.
TEST(LiveScalingRule, RoundsEachProductHalfToEvenAndKeepsTheFloor) {
  struct Case {
    double base, ratio, floor;
    int want;
  };
  const Case cases[] = {
      {10, 1.25, 0.7, 12},  {14, 0.75, 0.75, 10},   {20, 0.65, 0.7, 14},    {11, 0.65, 0.75, 8},
      {11, 1.35, 0.75, 15}, {14, 0.65, 0.75, 10},   {35, 0.65, 0.7, 24},    {35, 1.35, 0.7, 47},
      {40, 1.35, 0.7, 54},  {200, 0.65, 0.55, 130}, {180, 0.65, 0.55, 117}, {180, 0.5, 0.55, 99},
      {17, 1.0, 0.7, 17},   {1, 1.0, 0.7, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scaled_size(c.base, c.ratio, c.floor), c.want)
        << c.base << " x " << c.ratio << " floor " << c.floor;
  }
}

TEST(LiveScalingRegistration, StartsEmptyAndStoresRecordsAsGiven) {
  Page page;
  EXPECT_EQ(page._scale_current, 1.0);
  EXPECT_EQ(page._scale_current_h, 1.0);
  EXPECT_EQ(page._scale_widgets.size(), 1u);
  EXPECT_EQ(page._scale_heights.size(), 1u);
  EXPECT_EQ(page._scale_custom_tables.size(), 1u);
  EXPECT_TRUE(page._scale_trees.empty());
  // Registered with the widget alone, the record must show that no size was asked for, yet still
  // carry the default family and weight.
  page._register_scale(page.label);
  const ScaleWidgetRecord& rec = page._scale_widgets.back();
  EXPECT_FALSE(rec.height || rec.width || rec.font_size);
  EXPECT_EQ(rec.family, "Cairo");
  EXPECT_FALSE(rec.bold);
  const ScaleTableRecord& table = page._scale_custom_tables.front();
  EXPECT_EQ(table.base_row_height, 35);
  EXPECT_EQ(table.base_font, 11);
  EXPECT_EQ(table.base_header_font, 12);
  QTreeView tree;
  page._register_tree_scale(&tree);
  EXPECT_TRUE(page._scale_trees.back().column_base_widths.empty());
  EXPECT_EQ(page._scale_trees.back().style_name, "Treeview");
}

// Each ratio is held between 0.65 and 1.35: 2000 / 1366 is 1.46 and becomes 1.35, 800 / 1366 is
// 0.59 and becomes 0.65. A change of 0.0095 is ignored and one of 0.0102 is taken, and either
// ratio can set off the scaling alone.
TEST(LiveScalingConfigure, ClampsRatiosAndSkipsSmallChanges) {
  struct Case {
    int w, h;
    bool applied;
    double scale, height_scale;
  };
  const Case cases[] = {
      {1366, 850, false, 1.0, 1.0},  // the reference size changes nothing
      {280, 150, false, 1.0, 1.0},   // not laid out yet
      {280, 600, true, 0.65, 600 / 850.0},
      {2000, 1200, true, 1.35, 1.35},
      {800, 500, true, 0.65, 0.65},
      {1379, 850, false, 1.0, 1.0},  // 1.0095: below the threshold
      {1380, 850, true, 1380 / 1366.0, 1.0},
      {1366, 858, false, 1.0, 1.0},
      {1366, 860, true, 1.0, 860 / 850.0},
  };
  for (const Case& c : cases) {
    // A new page for each case, since an applied ratio stays in the page and the next case would
    // not start from 1.0.
    Page page;
    page.set_size(c.w, c.h);
    EXPECT_DOUBLE_EQ(page._scale_current, c.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(page._scale_current_h, c.height_scale) << c.w << "x" << c.h;
    // An untouched label has a minimum height far below its maximum; the two meet only once
    // scaling has fixed the height.
    EXPECT_EQ(page.label->minimumHeight() == page.label->maximumHeight(), c.applied)
        << c.w << "x" << c.h;
  }
}

TEST(LiveScalingApply, WidthRatioForEverythingButHeightRecords) {
  Page page;
  page.set_size(1366, 1200);  // only the height ratio moves, to 1.35
  EXPECT_EQ(page.label->height(), 40);
  EXPECT_EQ(page.label->width(), 200);
  EXPECT_EQ(page.label->font().pointSize(), 14);
  EXPECT_TRUE(page.label->font().bold());
  EXPECT_EQ(page.area->height(), 405);
  EXPECT_EQ(page.table->row_height(), 35);

  // The floors decide here: 40 x 0.65 is 26 but 40 x 0.7 is 28, and the 14 point font stops at 14
  // x 0.75, which is 10.5 and rounds to 10.
  page.apply_live_scale(0.65, 1.0);
  EXPECT_EQ(page.label->height(), 28);
  EXPECT_EQ(page.label->width(), 140);
  EXPECT_EQ(page.label->font().pointSize(), 10);
  EXPECT_EQ(page.area->height(), 300);
  EXPECT_EQ(page.table->row_height(), 24);
  EXPECT_EQ(page.table->font_size(), 8);
  EXPECT_EQ(page.table->header_font_size(), 9);
  // A direct call leaves the applied ratios alone.
  EXPECT_DOUBLE_EQ(page._scale_current, 1.0);
  // Without a height ratio the width ratio serves the height records too.
  page.apply_live_scale(0.8);
  EXPECT_EQ(page.area->height(), 240);
}

TEST(LiveScalingApply, SkipsDestroyedWidgetsAndKeepsTheirRecords) {
  Page page;
  auto* second = new QLabel("second", &page);
  page._register_scale(second, std::nullopt, std::nullopt, 11);
  // The records of these two outlive them; applying a scale must pass over them and still reach
  // the remaining widgets.
  delete page.label;
  delete page.table;
  page.apply_live_scale(1.35);
  EXPECT_EQ(page._scale_widgets.size(), 2u);
  EXPECT_EQ(page._scale_custom_tables.size(), 1u);
  EXPECT_EQ(second->font().pointSize(), 15);
  EXPECT_EQ(page.area->height(), 405);
}

// A card or row made once the page is laid out (a product card, a list row) must not keep its
// base size until the window next changes size.
TEST(LiveScalingRegistration, AWidgetMadeAfterThePageTookItsScaleTakesItAtOnce) {
  Page page;
  page.set_size(2000, 1200);
  auto* late = new QLabel("late", &page);
  page._register_scale(late, 40, 200, 14, "Cairo", true);
  EXPECT_EQ(late->height(), page.label->height());
  EXPECT_EQ(late->width(), page.label->width());
  EXPECT_EQ(late->font().pointSize(), page.label->font().pointSize());
  EXPECT_NE(late->width(), 200);
  // Its height never ends short of its scaled font's line, which would cut its text.
  auto* tall = new QLabel("tall", &page);
  // 12 x 1.35 gives 16, less than one line of the font scaled to 27 points, so the line height
  // wins.
  page._register_scale(tall, 12, std::nullopt, 20);
  EXPECT_EQ(tall->height(), QFontMetrics(tall->font()).height());
  EXPECT_GT(tall->height(), 16);
  // Rows come and go: a registration drops the records of widgets gone.
  delete late;
  page._register_scale(new QLabel("next", &page), 40);
  EXPECT_EQ(page._scale_widgets.size(), 3u);
}

TEST(LiveScalingApply, TreeStylesChangeEvenWhenTheTreeIsGone) {
  Page page;
  auto* tree = new QTreeView(&page);
  // The row height is kept in a style found by name, not in the tree, so the record goes on
  // updating it after the tree is deleted: 40 x 1.35 is 54.
  page._register_tree_scale(tree, "Report", 40, 11, 12, {{0, 180}});
  page.apply_live_scale(0.65);
  EXPECT_EQ(tree->font().pointSize(), 8);
  EXPECT_EQ(tree->header()->font().pointSize(), 9);
  ASSERT_TRUE(tree_style("Report").has_value());
  EXPECT_EQ(tree_style("Report")->row_height, 28);
  delete tree;
  page.apply_live_scale(1.35);
  EXPECT_EQ(tree_style("Report")->row_height, 54);
}

TEST(LiveScalingConfigure, FollowsResizesOfThePageItselfOnly) {
  Page page;
  page.resize(1366, 850);
  page.show();
  // Nothing here calls on_live_scale_configure, so the ratio can move only through resize events;
  // pending ones are run before each check.
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(page._scale_current, 1.0);
  page.area->resize(50, 50);  // a child's resize is not the page's
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(page._scale_current, 1.0);
  page.resize(1700, 850);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(page._scale_current, 1700 / 1366.0);
  EXPECT_EQ(page.label->height(), scaled_size(40, 1700 / 1366.0));
}

}  // namespace
}  // namespace pos
