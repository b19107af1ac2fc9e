// The pictures on the product cards: fitted into their square with the Lanczos filter, keeping
// their proportions and transparency.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "sales/sales_tab_style.h"

namespace pos::sales {
namespace {

// A red disc on a transparent background.
QString write_disc(const QTemporaryDir& dir, int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(220, 20, 20));
  painter.drawEllipse(QRectF(width / 4.0, 0, width / 2.0, height));
  painter.end();
  const QString path = dir.filePath(QStringLiteral("disc_%1x%2.png").arg(width).arg(height));
  EXPECT_TRUE(image.save(path));
  return path;
}

TEST(ProductPicture, ShrinksIntoItsSquareKeepingProportionsAndTransparency) {
  QTemporaryDir dir;
  struct Case {
    int width, height;
    QSize fitted;
  };
  const Case cases[] = {
      {400, 200, {110, 55}},
      {90, 300, {33, 110}},
      {60, 40, {60, 40}},  // smaller than the square: never enlarged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const QImage image = fitted_picture(write_disc(dir, c.width, c.height), 110);
    ASSERT_EQ(image.size(), c.fitted);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(argb.pixel(0, 0)), 0);
    EXPECT_EQ(QColor(argb.pixel(argb.width() / 2, argb.height() / 2)), QColor(220, 20, 20));
    // The disc's soft edge keeps its red: transparent pixels lend it no black.
    for (int y = 0; y < argb.height(); ++y) {
      for (int x = 0; x < argb.width(); ++x) {
        const QRgb px = argb.pixel(x, y);
        if (qAlpha(px) < 64) continue;
        ASSERT_GT(qRed(px), 170) << x << "," << y;
        ASSERT_LT(qGreen(px), 70) << x << "," << y;
      }
    }
  }
}

TEST(ProductPicture, AFileThatIsNoPictureGivesNoImageAndTheReason) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("broken.png"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  QString error;
  EXPECT_TRUE(fitted_picture(path, 110, &error).isNull());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(fitted_picture(dir.filePath(QStringLiteral("missing.png")), 110, &error).isNull());
}

}  // namespace
}  // namespace pos::sales
