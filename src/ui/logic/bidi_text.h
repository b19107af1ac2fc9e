#pragma once
// Texts that mix Arabic words with numbers, and icon texts: small pure helpers, safe on any
// thread (they read only the translator's current language).

#include <QString>
#include <QVariant>

#include "core/bidi_fence.h"

namespace pos {

inline constexpr char16_t kRightToLeftMark = 0x200F;
inline constexpr char16_t kLeftToRightMark = 0x200E;

// In the Arabic interface: a right-to-left mark in front and left-to-right marks around every
// run of digits (any script), "." and ",", so numbers keep their order and their place. A text
// that already holds a right-to-left mark, and every text in the other languages, comes back
// unchanged; the empty Arabic text becomes a lone right-to-left mark. Idempotent.
QString fix_arabic_bidi(const QString& text);
QString fix_arabic_bidi(const char* utf8_text);
// The same for a value of any kind: only texts are prepared, anything else comes back as is.
QVariant fix_arabic_bidi(const QVariant& value);

// A value that reads left to right whole, its sign included ("-5.00"), wherever it stands: a
// left-to-right isolate around it in the Arabic interface, unchanged in the others. The helper
// above keeps a sign outside the number's marks, as Arabic sentences want it; a signed figure
// shown on its own or after a label needs this one.
QString ltr_isolate(const QString& value);

// A name or a figure set inside a sentence (a customer's name, a supplier's, a product's, an
// amount): in a first-strong isolate, so its own script never draws the words and figures
// beside it into its direction ("150.00" after an Arabic name in a French line stays French),
// nor do direction marks of its own that it leaves open (`fenced`).
QString isolated(const QString& part);
// The text with each date in it ("2026-12-31", with its time after it too: "2026-12-29 16:32:05")
// in a left-to-right isolate, in every language, so it reads year, month, day after Arabic words
// too, which would otherwise take its digits for Arabic ones and set its parts from the right
// ("31-12-2026"). For a date set inside a sentence, as an argument or written in the sentence
// itself (a field's hint); a text without a date comes back unchanged. Idempotent.
QString isolated_dates(const QString& text);
// A shown text whose names are already isolated, laid out in the interface's direction: that
// direction's mark in front and the whole in an isolate of that direction (open to the end of
// the text, where it closes by itself), so it reads the
// language's way whichever way the widget lays it out (by its own direction or by the first
// strong letter of its text). Idempotent.
QString in_interface_direction(const QString& text);
// The one way a label, a button or a list row shows a sentence of the text tables that holds
// names or figures: the sentence of `key` with each argument isolated, in the interface's
// direction.
QString mixed_text(const QString& key, const QVariantList& args);

// An Arabic line written in display order, as some stored texts are ("دج 0.00 :الدين الحالي"),
// in reading order ("الدين الحالي: 0.00 دج"), so it reads right in a right-to-left label: the name
// after the last " :", then the words before it from the right. Every other text (no " :"
// followed by a name of Arabic words only) comes back unchanged.
QString in_reading_order(const QString& text);

// Arabic contextual shaping (with the lam-alef ligatures) and reordering into display order
// by the Unicode Bidirectional Algorithm, paragraph direction from the first strong character.
// For drawing surfaces that do not shape right-to-left text themselves. Empty, absent and zero
// values give the empty text; other non-texts are shaped as their text form.
QString reshape_arabic(const QVariant& text);

// The text of a label or button that carries an emoji icon, without the emoji the system
// cannot draw.
QString ic(const QString& text);

}  // namespace pos
