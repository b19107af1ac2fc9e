#pragma once
// Amounts, quantities and currencies as the shop sees them. Caches are read and replaced whole.

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace pos {

// One currency's symbol in one language; texts are UTF-8.
struct CurrencySymbol {
  const char* key;
  const char* symbol;
};
struct CurrencyLanguage {
  const char* lang;
  std::array<CurrencySymbol, 4> symbols;
};

// Language code -> currency key -> symbol. The order is part of the table: the activity-log
// translation walks it language by language, currency by currency.
inline constexpr std::array<CurrencyLanguage, 3> CURRENCY_SYMBOLS = {{
    {"ar", {{{"da", "دج"}, {"dt", "دت"}, {"dl", "دل"}, {"datl", "Datl"}}}},
    {"en", {{{"da", "DZD"}, {"dt", "TND"}, {"dl", "LYD"}, {"datl", "Datl"}}}},
    {"fr", {{{"da", "DZD"}, {"dt", "TND"}, {"dl", "LYD"}, {"datl", "Datl"}}}},
}};

int get_decimal_places();
void invalidate_decimal_places_cache();
QString get_currency_symbol();
void invalidate_currency_symbol_cache();

// Fixed-point text with `decimals` places, no grouping, rounded half to even from the exact
// binary value ("99.5" with 0 places is "100", "0.5" is "0").
QString format_fixed(double value, int decimals);
// An amount to the cent, as format_fixed prints it with two places, read back as a number
// (40.004 is 40.00, 40.006 is 40.01, -0.004 is 0): a figure stored so prints what it holds, and
// paying what it prints leaves nothing. For an amount in range (amount_in_range).
double to_cents(double value);
// "1,234.50" with the configured decimals.
QString format_amount(double value);
// "1234.50": for entry fields read back as numbers.
QString format_amount_plain(double value);
// "3" for whole quantities, like an amount otherwise.
QString format_quantity(double value);
// Amount and symbol separated by one space; the side follows the language unless forced.
QString format_currency(double value, std::optional<bool> symbol_first = std::nullopt);

// The same for a cell value as it comes from the database or an entry field: absent counts
// as 0, a number as itself, a text is parsed ("1e3", " 12 "); a text that is no number comes
// back unchanged (format_currency still adds the symbol).
QString format_amount(const QVariant& value);
QString format_amount_plain(const QVariant& value);
QString format_quantity(const QVariant& value);
QString format_currency(const QVariant& value, std::optional<bool> symbol_first = std::nullopt);

}  // namespace pos
