/*
 * Turns a picture file into opaque RGB for paper and brings pictures to a wanted size.
 * shrink_to_fit works out the target size and leaves the resampling to resize_lanczos. Errors
 * thrown while loading or resampling are rethrown as PrintError, so a print caller has one type to
 * catch.
 */
#include "platform/logic/print_image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/logic/image_codecs.h"
#include "platform/logic/picture_file.h"
#include "platform/logic/print_surface.h"

namespace pos::platform {

QImage load_logo_rgb(const QString& path) {
  QImage img;
  try {
    img = load_picture(path, kPictureBudget);
  } catch (const std::exception& e) {
    // PictureTooLarge lands here too, being a runtime_error, so its user text ends up inside this
    // message.
    throw PrintError(QStringLiteral("cannot identify image file '%1': %2")
                         .arg(path, QString::fromUtf8(e.what()))
                         .toStdString());
  }
  if (!img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_RGB888);
  QImage flat(img.size(), QImage::Format_RGB888);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, img.convertToFormat(QImage::Format_ARGB32));
  // The painter must let go of the image before it is returned, since p would otherwise still be
  // active on it.
  p.end();
  return flat;
}

QImage resize_lanczos(const QImage& image, int width, int height) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    throw PrintError("cannot resize an empty image");
  // Colour is weighted by coverage (premultiplied), so transparent pixels lend no colour to the
  // edges they border.
  const bool alpha = image.hasAlphaChannel();
  const QImage src =
      image.convertToFormat(alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGB888);
  if (width < 1 || height < 1)
    throw PrintError(QStringLiteral("height and width must be > 0 (%1 x %2)")
                         .arg(width)
                         .arg(height)
                         .toStdString());
  try {
    return image_resize(src, width, height);
  } catch (const std::exception& e) {
    throw PrintError(e.what());
  }
}

QImage shrink_to_fit(const QImage& image, int max_width, int max_height) {
  const int w = image.width();
  const int h = image.height();
  if (w <= max_width && h <= max_height) return image;
  const double scale =
      std::min(static_cast<double>(max_width) / w, static_cast<double>(max_height) / h);
  // A 1000 x 300 image in a 384 x 200 box scales by 0.384 to 384 x 115. The lower bound keeps a
  // very thin side at one pixel: 2000 x 2 in 100 x 100 gives 100 x 1, not 100 x 0.
  const int nw = std::clamp(static_cast<int>(std::lround(w * scale)), 1, max_width);
  const int nh = std::clamp(static_cast<int>(std::lround(h * scale)), 1, max_height);
  return resize_lanczos(image, nw, nh);
}

}  // namespace pos::platform
