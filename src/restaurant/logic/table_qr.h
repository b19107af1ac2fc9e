#pragma once
// A table's QR code comes from the cloud service, which alone knows what it encodes: the request
// for it, the picture it answers with, and the file name proposed when it is saved.

#include <QImage>
#include <QString>

#include "cloud/request_context.h"

namespace pos::restaurant {

// The address of the table's QR code; the number is one path segment whatever it holds.
QString table_qr_url(const cloud::RequestContext& context, const QString& table_number);

// "dorvane_table_qr_" + the characters of the number among [A-Za-z0-9._-] + ".png".
QString qr_file_name(const QString& table_number);

// Asks the service for the table's QR code (15 s, the manager's retries) and decodes the answer:
// the picture as opaque RGB at its own size, or a null image when there is no answer, the status
// is not 200 or the body is no picture. Errors are written to the console, never thrown.
QImage fetch_table_qr(const cloud::RequestContext& context, const QString& table_number);

}  // namespace pos::restaurant
