#pragma once
// The pictures of the category and catalogue pulls (Base64 text, or an address to download),
// kept in "assets" as JPEG files of quality 85 that fit within 512 x 512, named
// <prefix>_<digest>.jpg from what identified them: an unchanged picture maps to the same file,
// and an existing file is used as it is, never rewritten.

#include <QByteArray>
#include <QString>
#include <optional>

#include "net/http_session.h"
#include "platform/logic/picture_file.h"

namespace pos::cloud {

// The stored path ("assets", the platform's separator, the name) for `name_key`; the file is
// written from `bytes` unless it exists. Empty when the bytes are over the cap or no picture,
// or the file cannot be written.
QString keep_cloud_picture(const QByteArray& bytes, const QString& name_key, const QString& prefix);

// The body of a plain GET of an http or https address (no store headers, no retries) answered
// 200 within the cap; none for any other address, status or failure.
std::optional<QByteArray> download_cloud_picture(const net::HttpSession& session,
                                                 const QString& url, double timeout);

}  // namespace pos::cloud
