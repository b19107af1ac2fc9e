#pragma once
// Pictures the cloud service sends inside its records, as Base64 text: held to a size cap,
// decoded as pictures before anything is kept, and stored as JPEG files in the images folder
// under names this program makes, never under a name the service chose.

#include <QByteArray>
#include <QSize>
#include <QString>

#include "platform/logic/picture_file.h"

namespace pos::cloud {

// The bytes of a Base64 picture text. A text holding a comma is a data address: the part after
// the first comma (up to a next one) is the picture. Characters outside the Base64 alphabet
// (line breaks) are ignored. Throws std::runtime_error for a text over platform::kPictureCap,
// an empty one or one that is not Base64.
QByteArray picture_text_bytes(const QString& text);

// prefix + key + ".jpg" for a key of [A-Za-z0-9_-] only; otherwise prefix + the first 16 hex
// digits of the SHA-256 of the key (UTF-8) + ".jpg", so no text from the service can leave the
// images folder or name a file the system refuses.
QString picture_file_name(const QString& prefix, const QString& key);

struct PictureForm {
  int quality = 90;
  // Shrunk to fit inside, proportions kept, never enlarged; empty: stored at the size received.
  QSize fit_within{};
};

// Decodes `bytes` (within the program's picture budget, the orientation tag applied),
// flattens transparency onto white, and writes the JPEG over "assets/<file_name>" in the
// program folder. Returns the stored relative path: "assets", the platform's separator, the
// name. Throws std::runtime_error, writing nothing, when the bytes are no picture or the file
// cannot be written; std::invalid_argument for a file name outside [A-Za-z0-9._-].
QString store_pulled_picture(const QByteArray& bytes, const QString& file_name,
                             const PictureForm& form = {});

}  // namespace pos::cloud
