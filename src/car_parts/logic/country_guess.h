#pragma once
// The country of origin a barcode suggests: the first three digits of an EAN-13 number are the
// prefix of the numbering office that issued it.

#include <QString>

namespace pos::car_parts {

// The country's Arabic name for the first three digits of `barcode` (digits of any script; every
// other character skipped), or "" when there are fewer than three digits or no office matches.
QString guess_country_from_barcode(const QString& barcode);

}  // namespace pos::car_parts
