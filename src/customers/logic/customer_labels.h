#pragma once
// The stored words of a customer's price type and debt status, and their display texts in the
// interface language of the moment of the call.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/choice.h"

namespace pos::customers {

// Stored price-type words, in the order the forms offer them.
QStringList price_type_keys();
// The display text of a stored price type; empty counts as retail, an unknown word shows as
// stored.
QString price_type_label(const QString& stored);
// A form's price-type choices, keyed by their stored words in the order of price_type_keys(),
// and the one to choose for `stored` (empty counts as retail). An unknown stored word is
// offered too, as it is, so a save keeps it.
struct PriceTypeChoices {
  std::vector<Choice> choices;
  QString chosen;
};
PriceTypeChoices price_type_choices(const QString& stored);

// Stored debt-status words offered for choice: a live debt, then a written-off one.
QStringList debt_status_keys();
// The display text of a stored debt status: one of the four forms; else written off when the
// text holds "ميت"; else (empty, NULL, anything else) the live-debt text.
QString debt_status_label(const QString& stored);
// The offered word (always the first word order) a stored debt status reads as, by the rules of
// debt_status_label.
QString debt_status_key(const QString& stored);
// The two offered words, keys of their display texts.
std::vector<Choice> debt_status_choices();

}  // namespace pos::customers
