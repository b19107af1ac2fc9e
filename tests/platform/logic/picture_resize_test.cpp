// The one picture resampler: exact sizes, transparency without dark fringes, clear refusals.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "platform/logic/print_image.h"
#include "platform/logic/print_surface.h"

namespace pos {
namespace {

using platform::resize_lanczos;
using platform::shrink_to_fit;

// The edge at source column 20 lands at 20 * 13 / 40 = 6.5, so the softened pixels lie around
// output column 6 while both ends stay pure.
TEST(PictureResize, RedOnTransparentKeepsItsColourAtTheSoftenedEdge) {
  // Left half opaque red, right half fully transparent black: a straight-alpha filter would
  // blend the black in and darken the edge.
  QImage image(40, 20, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so the right half must be cleared before the left is
  // painted.
  image.fill(Qt::transparent);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) image.setPixelColor(x, y, QColor(255, 0, 0));
  const QImage out = resize_lanczos(image, 13, 7);
  ASSERT_EQ(out.size(), QSize(13, 7));
  EXPECT_EQ(out.format(), QImage::Format_RGBA8888_Premultiplied);
  for (int x = 0; x < 13; ++x) {
    const QColor c = out.pixelColor(x, 3);
    SCOPED_TRACE(x);
    EXPECT_LE(c.red(), 255);
    // Colour read back from premultiplied bytes gets coarse as alpha falls: at alpha 41 one stored
    // step is about 6 levels of red, at alpha 5 it is 51. Fainter pixels would fail on rounding
    // alone.
    if (c.alpha() > 40) {
      EXPECT_GE(c.red(), 235) << "a dark fringe at alpha " << c.alpha();
    }
    EXPECT_LE(c.green(), 3);
    EXPECT_LE(c.blue(), 3);
  }
  EXPECT_EQ(out.pixelColor(0, 3).alpha(), 255);
  EXPECT_EQ(out.pixelColor(12, 3).alpha(), 0);
}

TEST(PictureResize, OpaquePicturesComeBackAsRgbAndShrinkingKeepsTheShape) {
  QImage image(300, 100, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  // The target size is taken literally, so 3:1 becomes square; only shrink_to_fit keeps the
  // proportions.
  const QImage out = resize_lanczos(image, 64, 64);
  EXPECT_EQ(out.format(), QImage::Format_RGB888);
  EXPECT_EQ(out.pixelColor(32, 32), QColor(10, 200, 30));
  // The tighter side decides: min(90/300, 90/100) = 0.3 gives 90 x 30.
  EXPECT_EQ(shrink_to_fit(image, 90, 90).size(), QSize(90, 30));
  EXPECT_EQ(shrink_to_fit(image, 1000, 1000).size(), QSize(300, 100)) << "never enlarged";
  // Scaling by 0.01 would leave a height of 0.01, so a side is held at one pixel or more.
  EXPECT_EQ(shrink_to_fit(QImage(1000, 1, QImage::Format_RGB32), 10, 10).size(), QSize(10, 1));
}

TEST(PictureResize, EmptySourcesAndTargetsAreRefused) {
  EXPECT_THROW(resize_lanczos(QImage(), 10, 10), platform::PrintError);
  // A valid source, so the refusals below can only come from the target size.
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  EXPECT_THROW(resize_lanczos(image, 0, 10), platform::PrintError);
  EXPECT_THROW(resize_lanczos(image, 10, -1), platform::PrintError);
}

}  // namespace
}  // namespace pos
