#pragma once
// The one way into the program for a picture from outside (a chosen file, a catalogue or
// category download, a logo, an invoice photo): only a regular file is read, its bytes and the
// pixels its header names are held to a budget before anything is decoded, and a picture over
// the budget is refused with the translated "picture too large" text.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>
#include <stdexcept>

namespace pos::platform {

struct PictureBudget {
  qint64 max_file_bytes;
  qint64 max_pixels;
};

// A picture sent to or taken from a network service (a product or category picture, a logo, a
// QR code), as a file or as its text: at most 10 MB. The one cap of its kind.
inline constexpr qint64 kPictureCap = 10 * 1024 * 1024;
// Product and category pictures and logos: a phone photo fits, a picture whose pixels alone
// would take gigabytes does not.
inline constexpr PictureBudget kPictureBudget{16 * 1024 * 1024, 40'000'000};
// Invoice photos are read at full size for their small print, so they may be larger.
inline constexpr PictureBudget kPhotoBudget{40 * 1024 * 1024, 50'000'000};

// Over the budget; `text()` is translated, for the user.
class PictureTooLarge : public std::runtime_error {
 public:
  explicit PictureTooLarge(const QString& text);
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// Width and height from the picture's first bytes, without decoding it; none when they do not
// tell.
std::optional<QSize> picture_header_size(const QByteArray& bytes);

// Throws PictureTooLarge when `bytes` pass the budget or name more pixels than it allows, and
// std::runtime_error when they name no size (no picture this program reads).
QSize check_picture_bytes(const QByteArray& bytes, const PictureBudget& budget);

// The bytes of the picture file at `path`, checked as check_picture_bytes does. Anything but a
// regular file (a folder, a device, a pipe) is refused with std::runtime_error before it is
// read.
QByteArray read_picture_file(const QString& path, const PictureBudget& budget);

struct PictureOptions {
  bool apply_orientation = true;  // the orientation tag turns the picture
  QByteArray* format = nullptr;   // gets the format Qt read ("png", "jpeg", ...)
};

// Checked bytes decoded by Qt; null when they do not decode.
QImage decode_picture(const QByteArray& bytes, const PictureBudget& budget,
                      const PictureOptions& options = {});

// read_picture_file, then decode_picture; throws as read_picture_file does, and
// std::runtime_error when the file does not decode.
QImage load_picture(const QString& path, const PictureBudget& budget,
                    const PictureOptions& options = {});

}  // namespace pos::platform
