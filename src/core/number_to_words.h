#pragma once

#include <QString>

namespace pos {

// The amount spelled out in "ar", "en" or "fr", with the currency and centimes as the
// documents print it.
QString amount_to_words(double amount, const QString& lang);

}  // namespace pos
