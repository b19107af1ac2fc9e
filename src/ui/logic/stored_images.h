#pragma once
// The program's own copies of pictures: fixed-size JPEG files in "assets", named from the
// source path, so stored pictures are small and quick to send.

#include <QSize>
#include <QString>

namespace pos {

// Relative to the working directory, which start-up makes the program folder.
inline constexpr const char* kImagesFolder = "assets";

// prefix + "_" + the first 10 hex digits of the MD5 of the path text (UTF-8) + ".jpg".
QString stored_image_name(const QString& source_path,
                          const QString& prefix = QStringLiteral("img"));
// "assets" joined with that name, with the platform's separator.
QString stored_image_path(const QString& source_path,
                          const QString& prefix = QStringLiteral("img"));
// True for a file inside the images folder named as a stored picture.
bool is_stored_image(const QString& path);

// Stores the picture at `source_path` as a `size` JPEG (quality 85, RGB, transparency on
// white, Lanczos resampling, aspect ratio not kept) and returns the stored path. No source,
// nothing at it, or a device or pipe there: the empty text. A source that already is a stored
// picture: its path as it is, never re-encoded. A picture over the budget of
// platform/logic/picture_file.h is not decoded: one "Error saving image: " line and
// platform::PictureTooLarge thrown, so nothing is stored. Any other failure: that line and
// `source_path` back. With `name_key`, the stored name comes from that text instead of the source
// path (a download kept in a temporary file is stored under its product's barcode).
QString save_and_resize_image(const QString& source_path,
                              const QString& prefix = QStringLiteral("img"),
                              const QSize& size = QSize(512, 512),
                              const QString& name_key = QString());

}  // namespace pos
