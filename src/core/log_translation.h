#pragma once
// The activity log stores its action word, entity word and details in Arabic whatever the
// interface language; these turn them into the current language for display only. Anything not
// recognised comes back unchanged.

#include <QString>

namespace pos {

QString translate_log_action_type(const QString& value);
QString translate_log_entity_type(const QString& value);
// A standard Arabic details sentence rebuilt from its key in the interface language, with its
// amounts, store status, product names and store name converted; any other text unchanged.
QString translate_log_details(const QString& text);
// The store's Arabic name (from the settings) given as its English or French name.
QString translate_log_store_name(const QString& name);

// Helpers of translate_log_details.
QString _tr_store_status_word(const QString& word);
QString _tr_product_name_word(const QString& name);
// "دج 4,225.00" <-> "4,225.00 DZD": the symbol found in the text, in the interface language's
// script and on its side.
QString _tr_currency_in_text(const QString& text);

}  // namespace pos
