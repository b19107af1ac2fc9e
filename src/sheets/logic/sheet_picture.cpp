#include "sheets/logic/sheet_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include "platform/logic/picture_file.h"

namespace pos::sheets {

namespace {

// The density every picture is written with: 96 dots per inch, the workbook's own.
constexpr int kDotsPerMeter = 3780;

}  // namespace

std::optional<SheetPicture> sheet_picture(const QString& path, int row, int column, QSize display) {
  if (path.isEmpty() || display.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
  QByteArray format;
  QImage image;
  try {
    image = platform::load_picture(path, platform::kPictureBudget, {.format = &format});
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const bool jpeg = format == "jpeg" || format == "jpg";
  image = image.scaled(display * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);

  SheetPicture picture;
  picture.row = row;
  picture.column = column;
  QBuffer buffer(&picture.image);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, jpeg ? "JPEG" : "PNG", jpeg ? 90 : -1)) return std::nullopt;
  // The writer shows a picture at its pixels times 96 over the density it reads back: the
  // PNG header keeps dots per meter, the JPEG one whole dots per inch.
  const double density = jpeg ? qRound(kDotsPerMeter * 0.0254) : kDotsPerMeter * 0.0254;
  const double shown = 96.0 / density;
  picture.x_scale = display.width() / (image.width() * shown);
  picture.y_scale = display.height() / (image.height() * shown);
  return picture;
}

}  // namespace pos::sheets
