// The card figures at four times their size: canvas and stroke sizes, the colour on the strokes
// and transparency everywhere else.
#include "reports/logic/stat_icon_painter.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

using reports::paint_stat_icon;

TEST(StatIconPainter, CanvasIsFourTimesTheSizeWithAStrokeOfAFourteenthAtLeastTwo) {
  const std::tuple<int, int, int> cases[] = {{32, 128, 9}, {16, 64, 4}, {6, 24, 2}, {1, 4, 2}};
  for (const auto& [size, canvas, stroke] : cases) {
    EXPECT_EQ(reports::stat_icon_canvas_size(size), canvas) << size;
    EXPECT_EQ(reports::stat_icon_stroke_width(canvas), stroke) << size;
    const QImage image = paint_stat_icon("money", QColor("#2ecc71"), size);
    EXPECT_EQ(image.size(), QSize(canvas, canvas)) << size;
    EXPECT_TRUE(image.hasAlphaChannel());
  }
}

TEST(StatIconPainter, StrokesTakeTheColourAndTheRestStaysTransparent) {
  const QColor red("#e74c3c");
  // (kind, a point on a stroke, a point off every stroke), as fractions of the side.
  struct Case {
    const char* kind;
    QPointF on, off;
  };
  const Case cases[] = {
      {"split", {0.5, 0.5}, {0.5, 0.15}},              // crossing lines; above them
      {"card", {0.5, 0.42}, {0.5, 0.6}},               // the stripe; inside the card
      {"invoice", {0.5, 0.50}, {0.5, 0.41}},           // the middle line; between lines
      {"profit", {0.38, 0.48}, {0.2, 0.2}},            // a joint of the rising line
      {"expense", {0.5, 0.5}, {0.4, 0.4}},             // the slash; inside the circle
      {"Money", {0.5, 0.10 + 4.5 / 128}, {0.5, 0.5}},  // not a kind: the circle outline
  };
  for (const Case& c : cases) {
    const QImage image = paint_stat_icon(c.kind, red, 32);
    const auto pixel = [&](QPointF p) {
      return image.pixelColor(static_cast<int>(p.x() * 128), static_cast<int>(p.y() * 128));
    };
    const QColor on = pixel(c.on);
    EXPECT_EQ(on.alpha(), 255) << c.kind;
    EXPECT_EQ(on.rgb(), red.rgb()) << c.kind;
    EXPECT_EQ(pixel(c.off).alpha(), 0) << c.kind;
    for (QPoint corner : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127)}) {
      EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << c.kind;
    }
  }
}

TEST(StatIconPainter, KindsDifferAndOnlyExactNamesAreKinds) {
  const QColor c("#2980b9");
  const QImage circle = paint_stat_icon("unknown", c, 32);
  EXPECT_EQ(paint_stat_icon("Money", c, 32), circle);
  EXPECT_EQ(paint_stat_icon("", c, 32), circle);
  const char* kinds[] = {"money", "invoice", "cart",  "return",  "cash",
                         "card",  "note",    "split", "expense", "profit"};
  for (const char* k : kinds) EXPECT_NE(paint_stat_icon(k, c, 32), circle) << k;
  EXPECT_NE(paint_stat_icon("invoice", c, 32), paint_stat_icon("note", c, 32));
}

TEST(StatIconPainter, RefusesAColourThatIsNoColourAndASizeBelowOne) {
  EXPECT_THROW(paint_stat_icon("money", QColor("not-a-colour"), 32), std::invalid_argument);
  EXPECT_THROW(paint_stat_icon("money", QColor("#2ecc71"), 0), std::invalid_argument);
}

}  // namespace
}  // namespace pos::test
