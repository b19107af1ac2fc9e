#pragma once
// Small text helpers shared by every module: numbers written into stored texts, numbers typed
// by users, brace placeholders and line splitting.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <string_view>

namespace pos {

// Shortest text that reads back as the same double, ".0" on whole values, exponent form below
// 1e-4 and from 1e16 on ("150.0", "0.1", "1e-05", "1e+16", "-2.5", "inf", "nan").
QString number_text(double value);

// A number typed by a user or read from a file: surrounding white space allowed, Arabic-Indic
// digits (U+0660-U+0669) accepted, "." as the only decimal mark. Anything else gives nullopt.
std::optional<double> parse_number(const QString& text);
// The same for UTF-8 bytes, without a QString on the common all-ASCII path (long stored texts).
std::optional<double> parse_number(std::string_view utf8);
// A whole number under the same rules ("12.0" is refused).
std::optional<qint64> parse_int(const QString& text);
// The text with Arabic-Indic digits replaced by ASCII ones.
QString to_ascii_digits(const QString& text);

// Plain text form of an argument: texts unchanged, whole numbers in decimal, reals by
// number_text, booleans "True"/"False", absent values "None".
QString value_text(const QVariant& value);

// Fills "{}", "{0}".."{n}", "{name}", "{{" and "}}". nullopt on a missing argument, an unmatched
// brace, or "{}" mixed with numbered placeholders.
std::optional<QString> format_braces(const QString& pattern, const QVariantList& args,
                                     const QVariantMap& named = {});

// Splits at "\n", "\r\n" and "\r"; no empty last item for a trailing break.
QStringList split_lines(const QString& text);

// Stored line texts ("name#qty#price#total#barcode | name#..."): records joined by " | ",
// fields by "#". A "\\", "#" or "|" inside a field is written after a "\\", so whatever a field
// holds reads back exactly. Texts written before the escape read as they always did (they held
// "#" and " | " inside fields as "\uFF03" and " \uFF5C "), save a "\\" right before "\\", "#" or
// "|", which now escapes it.
QString join_line_records(const QList<QStringList>& records);
// The records of a stored line text; none for an empty text.
QList<QStringList> split_line_records(const QString& text);

}  // namespace pos
