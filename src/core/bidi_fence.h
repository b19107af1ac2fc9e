#pragma once
// A value set inside a line of text (a name, a phone, a figure) in an isolate of its own, the one
// way a document or a screen fences one. A value from outside may carry direction controls of
// its own; they are balanced inside the fence, so the fence always closes where the value ends.

#include <QString>

namespace pos {

inline constexpr char16_t kLeftToRightIsolate = 0x2066;
inline constexpr char16_t kRightToLeftIsolate = 0x2067;
inline constexpr char16_t kFirstStrongIsolate = 0x2068;
inline constexpr char16_t kPopDirectionalIsolate = 0x2069;

// Whether the text holds a control that turns the direction of what follows it: an embedding,
// an override or an isolate, or the mark that ends one (U+202A-U+202E, U+2066-U+2069).
bool holds_direction_controls(const QString& text);

// The text with every isolate it opens closed at its end, and every closing mark that closes
// nothing opened in it dropped; an embedding or override it leaves open ends with the isolate it
// stands in (the bidirectional algorithm's rule), so a fence around the text ends it. A text
// without such controls comes back as it is.
QString with_direction_controls_balanced(const QString& text);

// `value`, its controls balanced, between `opening` (kLeftToRightIsolate, kRightToLeftIsolate or
// kFirstStrongIsolate) and kPopDirectionalIsolate; the empty text stays empty.
QString fenced(const QString& value, char16_t opening = kFirstStrongIsolate);

}  // namespace pos
