/*
 * Fetches a table's QR picture and builds its address and file name. The answer passes the status
 * check, then the size check on its bytes, then decoding, and a failure on the way ends in a null
 * image, so callers test isNull instead of catching.
 */
#include "restaurant/logic/table_qr.h"

#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "platform/logic/image_codecs.h"
#include "platform/logic/picture_file.h"

namespace pos::restaurant {

namespace {

// Plain ASCII only: "VIP 3/a" keeps "VIP3a", while a number in Arabic digits keeps nothing.
bool file_name_char(QChar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'.' || c == u'_' || c == u'-';
}

}  // namespace

QString table_qr_url(const cloud::RequestContext& context, const QString& table_number) {
  return context.store_path() + QStringLiteral("/table-qr/") + cloud::path_segment(table_number);
}

QString qr_file_name(const QString& table_number) {
  QString kept;
  for (const QChar c : table_number)
    if (file_name_char(c)) kept += c;
  return QStringLiteral("dorvane_table_qr_") + kept + QStringLiteral(".png");
}

QImage fetch_table_qr(const cloud::RequestContext& context, const QString& table_number) {
  try {
    net::RequestOptions options;
    options.headers = context.store_headers();
    options.timeout = 15;
    options.max_body_bytes = platform::kPictureCap;
    const std::optional<net::Response> response =
        context.make_request(QStringLiteral("GET"), table_qr_url(context, table_number), options);
    // The empty answer is tested first because the status is read through the optional. This
    // return writes nothing to the console here.
    if (!response || response->status != 200) return {};
    // A picture over the budget is refused from its header, before anything is decoded.
    platform::check_picture_bytes(response->body, platform::kPictureBudget);
    const QImage image = platform::image_decode(response->body);
    // Thrown to reach the handler below, which logs it and returns the null image.
    if (image.isNull()) throw std::runtime_error("the answer is not a picture");
    return image;
  } catch (const std::exception& e) {
    std::cerr << "[restaurant_tables_module] فشل جلب رمز QR: " << e.what() << std::endl;
    return {};
  }
}

}  // namespace pos::restaurant
