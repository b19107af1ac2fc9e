#pragma once
// A field's name closed by its colon as the interface language writes it: French sets the colon
// apart ("Payé :"), English and Arabic write it against the name. The one way code closes a
// translated text with a colon, so a label made in code reads like those of the text tables. A
// colon the name already ends with is written once.

#include <QString>

namespace pos {

// The name as a label standing alone: "Paid:", "Payé :"; in Arabic between right-to-left marks,
// so its colon stays at the name's end whatever script the name starts with and whichever way
// the widget lays it out. The empty name stays empty.
QString colon_label(const QString& name);

// The name closed by its colon inside a line that goes on after it, with no marks: what follows
// keeps its own spacing.
QString colon_closed(const QString& name);

// The name and its value: "Paid: 5.00", "Payé : 5.00". Arabic writes no marks here: the colon
// between the name and the value takes the name's side, and a mark would keep the Arabic labels
// from marking the value's digits. An empty name gives the value alone.
QString colon_line(const QString& name, const QString& value);

}  // namespace pos
