/*
 * Checks the drop-down menu at three levels: the bare geometry calculation, the colours it would
 * paint with, and the pixels a grab of the widget returns. The geometry cases need no widget,
 * while the pixel and colour tests build a menu from plain_look(), whose flat colours tell the
 * button from the text part. The language is switched through guards around a living menu, since
 * the side of the button depends on it. The keyed choices are tested apart from drawing, on a
 * fixed and on an editable menu.
 */
#include "ui/option_menu.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/language_guard.h"
#include "ui_test_util.h"

namespace pos {
namespace {

using test::LanguageGuard;

TEST(OptionMenuGeometry, MirroredInArabicStandardOtherwise) {
  struct Case {
    const char* name;
    bool mirrored;
    double scaling;
    QRectF button;
    QPointF arrow;
    double arrow_size, margin_left, margin_right;
    Qt::Alignment horizontal;
  };
  const Case cases[] = {
      {"ar", true, 1.0, QRectF(0, 0, 30, 30), QPointF(15, 15), 10, 33, 6, Qt::AlignRight},
      {"en", false, 1.0, QRectF(110, 0, 30, 30), QPointF(125, 15), 10, 6, 33, Qt::AlignLeft},
      {"ar scaled", true, 1.5, QRectF(0, 0, 45, 45), QPointF(22.5, 22.5), 15, 49.5, 9,
       Qt::AlignRight},
  };
  for (const Case& c : cases) {
    // The arguments are width 140, height 30 and corner radius 6. The button is a square as high
    // as the menu, so unmirrored it starts at 140 - 30 = 110, and mirrored at 0. The text keeps 33
    // pixels on the button's side and 6 on the other; a scaling of 1.5 turns these into 49.5 and
    // 9.
    const OptionMenuGeometry g = option_menu_geometry(140, 30, 6, c.mirrored, c.scaling);
    EXPECT_EQ(g.button_part, c.button) << c.name;
    EXPECT_EQ(g.arrow_centre, c.arrow) << c.name;
    EXPECT_DOUBLE_EQ(g.arrow_size, c.arrow_size) << c.name;
    EXPECT_DOUBLE_EQ(g.text_margin_left, c.margin_left) << c.name;
    EXPECT_DOUBLE_EQ(g.text_margin_right, c.margin_right) << c.name;
    // AlignAbsolute belongs to Qt's horizontal mask, so it has to be in the expected value too. It
    // keeps Qt from swapping left and right again by the layout direction.
    EXPECT_EQ(g.text_alignment & Qt::AlignHorizontal_Mask, c.horizontal | Qt::AlignAbsolute)
        << c.name;
    EXPECT_EQ(g.button_part.united(g.text_part), g.body) << c.name;
  }
  // A small corner radius still leaves 3 pixels.
  EXPECT_DOUBLE_EQ(option_menu_geometry(140, 30, 0, true).text_margin_right, 3);
}

// Opaque, distinct colours and square corners, so pixels can be read back.
OptionMenuLook plain_look() {
  OptionMenuLook look;
  look.fg_color = ColorPair("#ff0000");
  look.button_color = ColorPair("#0000ff");
  look.text_color = ColorPair("#00ff00");
  look.text_color_disabled = ColorPair("#808080");
  look.corner_radius = 0;
  return look;
}

TEST(RTLOptionMenu, ReadsTheLanguageAtEveryDrawing) {
  RTLOptionMenu menu(nullptr, {"One", "Two"}, plain_look());
  menu.resize(140, 30);
  // Every call grabs the widget afresh, so the colour comes from a new drawing. Row 2 lies near
  // the upper edge, and x = 5 and x = 135 fall into the 30-pixel squares at the two ends.
  auto colour_at = [&menu](int x) { return menu.grab().toImage().pixelColor(x, 2).name(); };
  {
    LanguageGuard lang("ar");
    EXPECT_TRUE(menu.mirrored());
    EXPECT_EQ(menu.current_geometry().button_part, QRectF(0, 0, 30, 30));
    EXPECT_EQ(colour_at(5), "#0000ff");    // the drop-down square at the left
    EXPECT_EQ(colour_at(135), "#ff0000");  // the text part
  }
  // The same menu is kept and no setter is called on it, so the colours can change sides only if
  // drawing asks for the language again.
  LanguageGuard lang("en");
  EXPECT_FALSE(menu.mirrored());
  EXPECT_EQ(colour_at(5), "#ff0000");
  EXPECT_EQ(colour_at(135), "#0000ff");
  EXPECT_EQ(menu.currentText(), "One");
}

TEST(KeyedChoices, TheChosenItemIsToldByItsKeyNeverByItsText) {
  // Two items share the text "Cash", so a look-up by text could not tell "cash" from "other".
  const std::vector<Choice> choices = {{"cash", "Cash"}, {"credit", "Credit"}, {"other", "Cash"}};
  for (bool editable : {false, true}) {
    SCOPED_TRACE(editable ? "editable" : "fixed");
    RTLOptionMenu menu;
    menu.setEditable(editable);
    add_choices(&menu, choices);
    EXPECT_EQ(chosen_key(&menu), "cash");
    ASSERT_TRUE(choose_key(&menu, "credit"));
    EXPECT_EQ(menu.currentText(), "Credit");
    EXPECT_EQ(chosen_key(&menu), "credit");
    // A key no item carries changes nothing.
    EXPECT_FALSE(choose_key(&menu, "Credit"));
    EXPECT_EQ(chosen_key(&menu), "credit");
    if (editable) {
      // Typed text is told by the item it names exactly, else it is no item's.
      menu.setEditText("Credit");
      EXPECT_EQ(chosen_key(&menu), "credit");
      // The keys are not texts: "credit" in lower case matches no item's text, so the key comes
      // back empty.
      menu.setEditText("credit");
      EXPECT_EQ(chosen_key(&menu), "");
      ASSERT_TRUE(choose_key(&menu, "credit"));
      EXPECT_EQ(menu.currentText(), "Credit");
    }
  }
}

TEST(RTLOptionMenu, DisabledTextAndArrowTakeTheDisabledColour) {
  LanguageGuard lang("ar");
  RTLOptionMenu menu(nullptr, {"One"}, plain_look());
  // The paint is read without grabbing the widget, so these checks do not depend on where the
  // arrow or the letters are drawn.
  menu.setEnabled(false);
  EXPECT_EQ(menu.current_paint().text.name(), "#808080");
  EXPECT_EQ(menu.current_paint().arrow.name(), "#808080");
  menu.setEnabled(true);
  EXPECT_EQ(menu.current_paint().text.name(), "#00ff00");
  EXPECT_EQ(menu.current_paint().arrow.name(), "#00ff00");
  EXPECT_EQ(menu.current_paint().button_part.name(), "#0000ff");
  EXPECT_EQ(menu.current_paint().text_part.name(), "#ff0000");
}

}  // namespace
}  // namespace pos
