// Colour-pair styles follow a change of the appearance mode in windows already open.
#include "ui/themed_style.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/colors.h"
#include "ui/page_frame.h"
#include "ui/widget_style.h"

namespace pos {
namespace {

// The appearance mode outlives a single test, so it is put back to light in TearDown, which runs
// even when an assertion ends the test early.
class ThemedStyleTest : public ::testing::Test {
 protected:
  void TearDown() override { set_appearance_mode("light"); }
};

TEST_F(ThemedStyleTest, OpenWidgetsTakeTheColoursOfTheNewMode) {
  QWidget page;
  set_page_background(&page, "page");
  auto* layout = new QVBoxLayout(&page);
  auto* label = new QLabel("Total");
  auto* button = new QPushButton("Save");
  auto* panel = new QFrame;
  layout->addWidget(label);
  layout->addWidget(button);
  layout->addWidget(panel);
  // A ColorPair holds the light colour first and the dark one second; the mode in force decides
  // which one is written into the style sheet.
  ui_style::set_text_color(label, ColorPair("#2c3e50", "#ecf0f1"));
  ui_style::style_button(button, ColorPair("#720eec", "#5b0bbd"), "#6609c2", "white", 8);
  ui_style::style_panel(panel, ColorPair("white", "#242424"), 10, ColorPair("#e5e5e5", "#333333"),
                        1);
  auto* plain = new QLabel("Styled once");
  // This sheet is set directly on the label, without the style helpers, so reapplying has no
  // colour pair for it and must leave it as it is.
  plain->setStyleSheet("color: red;");
  layout->addWidget(plain);
  page.show();
  EXPECT_TRUE(label->styleSheet().contains("#2c3e50"));

  // The mode is changed before the styles are reapplied, as they are built again with the colours
  // of the mode in force.
  set_appearance_mode("dark");
  reapply_themed_styles();
  EXPECT_TRUE(page.styleSheet().contains("#1a1a1a"));
  EXPECT_EQ(label->styleSheet(), "color: #ecf0f1;");
  EXPECT_TRUE(button->styleSheet().contains("background: #5b0bbd"));
  EXPECT_TRUE(button->styleSheet().contains("border-radius: 8px"));
  EXPECT_TRUE(panel->styleSheet().contains("background: #242424"));
  EXPECT_TRUE(panel->styleSheet().contains("1px solid #333333"));
  EXPECT_EQ(plain->styleSheet(), "color: red;");

  // Going back to light shows that the pairs outlive a reapplication: had the dark colour replaced
  // the pair, "#2c3e50" could not return.
  set_appearance_mode("light");
  reapply_themed_styles();
  EXPECT_EQ(label->styleSheet(), "color: #2c3e50;");
  EXPECT_TRUE(panel->styleSheet().contains("border: 1px solid #e5e5e5"));
}

}  // namespace
}  // namespace pos
