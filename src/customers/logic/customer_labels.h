#pragma once
// The stored words of a customer's price type and debt status, and their display texts in the
// interface language of the moment of the call.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace pos::customers {

// Stored price-type words, in the order the forms offer them.
QStringList price_type_keys();
// Stored word and display text, in the order of price_type_keys().
std::vector<std::pair<QString, QString>> price_type_labels();
// The display text of a stored price type; empty counts as retail, an unknown word shows as
// stored.
QString price_type_label(const QString& stored);
// The stored word of a display text; the text itself when it is none of them.
QString price_type_reverse(const QString& display);

// Stored debt-status words offered for choice: a live debt, then a written-off one.
QStringList debt_status_keys();
// The four stored forms (both word orders) and their display texts.
std::vector<std::pair<QString, QString>> debt_status_labels();
// The display text of a stored debt status: one of the four forms; else written off when the
// text holds "ميت"; else (empty, NULL, anything else) the live-debt text.
QString debt_status_label(const QString& stored);
// The stored word (always the first word order) of a display text; the text itself otherwise.
QString debt_status_reverse(const QString& display);

}  // namespace pos::customers
