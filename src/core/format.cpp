#include "core/format.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "core/db.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos {

namespace {

constexpr int kDefaultDecimals = 2;
// The settings window offers 0 to 3; anything stored beyond this is clamped, never trusted
// to size a buffer.
constexpr int kMaxDecimals = 20;
constexpr int kEmpty = -1;

// Whole values, so a reader on another thread sees either nothing or a complete entry.
std::atomic<int> decimal_places_cache{kEmpty};
// Index into a language's symbol list; the symbol itself follows the language at each call.
std::atomic<int> currency_key_cache{kEmpty};

// nullopt when the setting could not be read at all; such a failure is not cached.
std::optional<int> read_decimal_places() {
  try {
    const std::optional<QVariant> stored = stored_setting(QStringLiteral("decimal_places"));
    if (!stored || stored->isNull()) return kDefaultDecimals;
    const auto n = parse_int(stored->toString());
    if (!n) return kDefaultDecimals;
    return static_cast<int>(std::clamp<qint64>(*n, 0, kMaxDecimals));
  } catch (...) {
    return std::nullopt;
  }
}

int currency_index(const QString& key) {
  const auto& symbols = CURRENCY_SYMBOLS[0].symbols;
  for (size_t i = 0; i < symbols.size(); ++i)
    if (key == QLatin1String(symbols[i].key)) return static_cast<int>(i);
  return 0;  // "da"
}

std::optional<int> read_currency_index() {
  try {
    const std::optional<QVariant> stored = stored_setting(QStringLiteral("currency"));
    if (!stored || stored->isNull()) return 0;
    return currency_index(stored->toString());
  } catch (...) {
    return std::nullopt;
  }
}

int cached_currency_index() {
  const int cached = currency_key_cache.load();
  if (cached != kEmpty) return cached;
  const auto read = read_currency_index();
  if (!read) return 0;
  currency_key_cache.store(*read);
  return *read;
}

// Fixed-point text of a finite value, rounded half to even from its exact binary value
// (std::to_chars is exact and ignores the locale), optionally grouped by threes with ",".
QString fixed_text(double value, int decimals, bool grouped) {
  // Written on the stack and copied once into the text: every amount cell of a long list
  // passes here.
  const size_t need = static_cast<size_t>(330 + decimals);
  char stack[400];
  std::string heap;
  char* buf = stack;
  if (need > sizeof(stack)) {
    heap.resize(need);
    buf = heap.data();
  }
  const auto res = std::to_chars(buf, buf + need, value, std::chars_format::fixed, decimals);
  const qsizetype len = res.ptr - buf;
  if (!grouped) return QString::fromLatin1(buf, len);
  const qsizetype start = buf[0] == '-' ? 1 : 0;
  const char* point = static_cast<const char*>(std::memchr(buf, '.', static_cast<size_t>(len)));
  const qsizetype end = point ? point - buf : len;
  const qsizetype digits = end - start;
  const qsizetype commas = digits > 3 ? (digits - 1) / 3 : 0;
  QString text(len + commas, Qt::Uninitialized);
  QChar* out = text.data();
  for (qsizetype i = 0; i < start; ++i) *out++ = QLatin1Char(buf[i]);
  for (qsizetype i = start; i < end; ++i) {
    *out++ = QLatin1Char(buf[i]);
    const qsizetype left = end - i - 1;
    if (left > 0 && left % 3 == 0) *out++ = QLatin1Char(',');
  }
  for (qsizetype i = end; i < len; ++i) *out++ = QLatin1Char(buf[i]);
  return text;
}

QString amount_text(double value, bool grouped) {
  if (!std::isfinite(value)) return number_text(value);
  return fixed_text(value, get_decimal_places(), grouped);
}

// Infinite and NaN values have no whole-number answer: they print as their own text.
QString quantity_text(double value) {
  if (!std::isfinite(value)) return number_text(value);
  if (value != std::trunc(value)) return fixed_text(value, get_decimal_places(), true);
  return fixed_text(value == 0.0 ? 0.0 : value, 0, true);  // -0.0 prints 0
}

bool is_number_type(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

// The number a cell value stands for; nullopt for a text that is no number.
std::optional<double> cell_number(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return 0.0;
  if (is_number_type(value)) return value.toDouble();
  return parse_number(value.toString());
}

}  // namespace

int get_decimal_places() {
  const int cached = decimal_places_cache.load();
  if (cached != kEmpty) return cached;
  const auto read = read_decimal_places();
  if (!read) return kDefaultDecimals;
  decimal_places_cache.store(*read);
  return *read;
}

void invalidate_decimal_places_cache() { decimal_places_cache.store(kEmpty); }

QString get_currency_symbol() {
  const int key = cached_currency_index();
  const QString lang = translator().current_language();
  const CurrencyLanguage* table = &CURRENCY_SYMBOLS[0];
  for (const CurrencyLanguage& entry : CURRENCY_SYMBOLS)
    if (lang == QLatin1String(entry.lang)) table = &entry;
  return QString::fromUtf8(table->symbols[static_cast<size_t>(key)].symbol);
}

void invalidate_currency_symbol_cache() { currency_key_cache.store(kEmpty); }

QString format_fixed(double value, int decimals) { return fixed_text(value, decimals, false); }

double to_cents(double value) {
  // Adding 0 makes a -0 figure 0.
  return parse_number(format_fixed(value, 2)).value_or(value) + 0.0;
}

QString format_amount(double value) { return amount_text(value, true); }

QString format_amount_plain(double value) { return amount_text(value, false); }

QString format_quantity(double value) { return quantity_text(value); }

QString format_currency(double value, std::optional<bool> symbol_first) {
  return format_currency(QVariant(value), symbol_first);
}

QString format_amount(const QVariant& value) {
  const auto n = cell_number(value);
  return n ? amount_text(*n, true) : value.toString();
}

QString format_amount_plain(const QVariant& value) {
  const auto n = cell_number(value);
  return n ? amount_text(*n, false) : value.toString();
}

QString format_quantity(const QVariant& value) {
  const auto n = cell_number(value);
  return n ? quantity_text(*n) : value.toString();
}

QString format_currency(const QVariant& value, std::optional<bool> symbol_first) {
  const QString amount = format_amount(value);
  const QString symbol = get_currency_symbol();
  const bool first = symbol_first.value_or(translator().current_language() == QLatin1String("ar"));
  return first ? symbol + QLatin1Char(' ') + amount : amount + QLatin1Char(' ') + symbol;
}

}  // namespace pos
