#pragma once

#include <QString>
#include <cstdint>

namespace pos {

// The amount spelled out in "ar", "en" or "fr", with the currency and centimes as the
// documents print it. Exactly "fr" and "en" pick French and English; any other code Arabic.
// The amount is rounded to centimes first (exact binary value, ties to even); a negative one
// reads as the language's "minus" before the words of its size.
// Throws std::invalid_argument for NaN or infinity, and std::out_of_range when the dinars
// reach one thousand billion.
QString amount_to_words(double amount, const QString& lang = QStringLiteral("ar"));
// The same for an amount held as text: empty counts as 0, white space around it is allowed;
// a text that is not a decimal number throws std::invalid_argument.
QString amount_to_words(const QString& amount, const QString& lang = QStringLiteral("ar"));

// The number words alone, for 0 to 999,999,999,999.
QString _int_to_words_en(std::int64_t n);
QString _en_under_1000(std::int64_t n);
QString _int_to_words_fr(std::int64_t n);
QString _fr_under_1000(std::int64_t n);
QString _fr_under_100(std::int64_t n);
QString _int_to_words_ar(std::int64_t n);
QString _ar_under_1000(std::int64_t n);
QString _ar_under_100(std::int64_t n);
// The form of a counted noun after the Arabic number n.
QString _ar_specifier(std::int64_t n, const QString& singular, const QString& dual,
                      const QString& plural_few, const QString& plural_many_accusative);

}  // namespace pos
