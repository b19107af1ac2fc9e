#pragma once
// Amounts, quantities and currencies as the shop sees them. Caches are read and replaced whole.

#include <QString>
#include <optional>

namespace pos {

int get_decimal_places();
void invalidate_decimal_places_cache();
QString get_currency_symbol();
void invalidate_currency_symbol_cache();

// "1,234.50" with the configured decimals.
QString format_amount(double value);
// "1234.50": for entry fields read back as numbers.
QString format_amount_plain(double value);
// "3" for whole quantities, like an amount otherwise.
QString format_quantity(double value);
// Amount and symbol separated by one space; the side follows the language unless forced.
QString format_currency(double value, std::optional<bool> symbol_first = std::nullopt);

}  // namespace pos
