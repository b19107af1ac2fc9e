/*
 * Prepares texts that mix Arabic with figures in two ways. Most functions add invisible direction
 * marks or isolates and leave the characters in logical order, for a widget that does its own
 * bidirectional layout; reshape_arabic instead has FriBidi shape and reorder the characters
 * themselves. The functions that depend on the interface language ask the translator at each call,
 * so a text prepared before a language switch keeps the old direction until it is built again.
 */
#include "ui/logic/bidi_text.h"

#include <fribidi.h>

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "core/display_translation.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos {
namespace {

// "." and "," count even with no digit beside them, so the dot in "a.b" gets marks too.
bool in_digit_run(char32_t cp) { return cp == U'.' || cp == U',' || QChar::isDigit(cp); }

// A date ("2026-12-31"), with its time after it ("2026-12-29 16:32", "2026-12-29T16:32:05"),
// never cut out of a longer run of digits: the time's parts are taken whole or the date is none.
const QRegularExpression& date_pattern() {
  // The possessive ?+ keeps the engine from giving back a time it has matched: in "2026-12-29
  // 16:321" the last digit fails the lookahead and nothing matches, where a plain ? would fall
  // back to the bare date.
  static const QRegularExpression re(QStringLiteral(
      "(?<![0-9])[0-9]{4}-[0-9]{2}-[0-9]{2}(?:[ T][0-9]{2}:[0-9]{2}(?::[0-9]{2})?+)?+(?![0-9])"));
  return re;
}

}  // namespace

QString fix_arabic_bidi(const QString& text) {
  // The mark is looked for before the language, so prepared texts never cost a lock.
  if (text.contains(QChar(kRightToLeftMark))) return text;
  if (translator().current_language() != QLatin1String("ar")) return text;

  QString out;
  out.reserve(text.size() + 8);
  out += QChar(kRightToLeftMark);
  bool in_run = false;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    char32_t cp = text.at(i).unicode();
    qsizetype len = 1;
    // A digit outside the basic plane takes two code units; reading the pair as one keeps a mark
    // from landing between its halves.
    if (QChar::isHighSurrogate(cp) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      len = 2;
    }
    const bool run_char = in_digit_run(cp);
    // One mark at each change between figures and other text: "a12b" becomes RLM, a, LRM, 12, LRM,
    // b. A run that reaches the end of the text is closed after the loop.
    if (run_char != in_run) {
      out += QChar(kLeftToRightMark);
      in_run = run_char;
    }
    out += QStringView(text).mid(i, len);
    i += len;
  }
  if (in_run) out += QChar(kLeftToRightMark);
  return out;
}

QString ltr_isolate(const QString& value) {
  if (value.isEmpty() || translator().current_language() != QLatin1String("ar")) return value;
  return fenced(value, kLeftToRightIsolate);
}

QString isolated(const QString& part) { return fenced(part); }

QString isolated_dates(const QString& text) {
  QString out;
  qsizetype from = 0;
  for (const QRegularExpressionMatch& date : date_pattern().globalMatch(text)) {
    const qsizetype at = date.capturedStart();
    out += QStringView(text).mid(from, at - from);
    // An isolate right before the date means an earlier call, or ltr_isolate, has fenced it; a
    // second fence would break idempotence.
    const bool fenced_already = at > 0 && text.at(at - 1) == QChar(kLeftToRightIsolate);
    out += fenced_already ? date.captured() : fenced(date.captured(), kLeftToRightIsolate);
    from = date.capturedEnd();
  }
  // A match ends at position 10 or later, so 0 means no date was found.
  if (from == 0) return text;
  out += QStringView(text).mid(from);
  return out;
}

QString in_interface_direction(const QString& text) {
  const bool rtl = translator().current_language() == QLatin1String("ar");
  // Only the current language's opening is recognised below, so a text prepared for the other
  // direction is wrapped once more.
  const QString opening = rtl ? QStringLiteral("\u200F\u2067") : QStringLiteral("\u200E\u2066");
  // Open to the end of the text, where every isolate closes: a text shown whole keeps its end.
  if (text.startsWith(opening)) return text;
  return opening + text;
}

QString mixed_text(const QString& key, const QVariantList& args) {
  QVariantList parts;
  parts.reserve(args.size());
  // Arguments are isolated before they enter the sentence, since their limits can't be told
  // afterwards. Only strings are; numbers pass through as they are.
  for (const QVariant& a : args)
    parts << (a.typeId() == QMetaType::QString ? QVariant(isolated(a.toString())) : a);
  return in_interface_direction(_(key, parts));
}

QString fix_arabic_bidi(const char* utf8_text) {
  return fix_arabic_bidi(QString::fromUtf8(utf8_text));
}

QVariant fix_arabic_bidi(const QVariant& value) {
  if (value.typeId() != QMetaType::QString) return value;
  return fix_arabic_bidi(value.toString());
}

QString in_reading_order(const QString& text) {
  const qsizetype colon = text.lastIndexOf(QStringLiteral(" :"));
  // Covers both no " :" at all (-1) and nothing before it (0).
  if (colon <= 0) return text;
  const QString name = text.mid(colon + 2).trimmed();
  if (name.isEmpty() || name.front().script() != QChar::Script_Arabic) return text;
  for (const QChar c : name) {
    if (!c.isLetter() && !c.isMark() && !c.isSpace()) return text;
  }
  // Read from the right, the value's words come in the other order too ("دج 0.00" is 0.00 DA).
  QStringList words = text.left(colon).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  std::reverse(words.begin(), words.end());
  return name + QStringLiteral(": ") + words.join(QLatin1Char(' '));
}

QString reshape_arabic(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  // Zero counts as empty only for values that are not text; the string "0" is still shaped.
  if (value.typeId() != QMetaType::QString) {
    bool is_number = false;
    const double number = value.toDouble(&is_number);
    if (is_number && number == 0.0) return QString();
  }
  const QString text = value.typeId() == QMetaType::QString ? value.toString() : value_text(value);
  if (text.isEmpty()) return QString();

  // One entry per code point, so the same index serves every array below until the line is
  // reordered.
  const QList<uint> ucs4 = text.toUcs4();
  const auto n = static_cast<FriBidiStrIndex>(ucs4.size());
  std::vector<FriBidiChar> str(ucs4.begin(), ucs4.end());
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  std::vector<FriBidiArabicProp> joining(n);
  FriBidiParType base = FRIBIDI_PAR_ON;  // from the first strong character

  fribidi_get_bidi_types(str.data(), n, types.data());
  fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
  // The call returns the highest level plus one, hence 0 for failure. It also replaces `base` with
  // the direction it resolved, which the reordering needs.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) ==
      0) {
    throw std::runtime_error("bidirectional levels could not be computed");
  }
  fribidi_get_joining_types(str.data(), n, joining.data());
  // Joining and shaping must come before the reordering, because a letter's form depends on its
  // neighbours in logical order.
  fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  fribidi_shape(flags, levels.data(), n, joining.data(), str.data());

  // A ligature leaves a filler where its second letter was; the filler is not part of the text.
  std::vector<bool> dropped(n, false);
  for (FriBidiStrIndex i = 0; i < n; ++i) {
    // The ligature flag tells a filler made by shaping from the same character present in the
    // text, which stays.
    dropped[i] = str[i] == FRIBIDI_CHAR_FILL && (joining[i] & FRIBIDI_MASK_LIGATURED) != 0;
  }
  std::vector<FriBidiStrIndex> map(n);
  // Starts as the identity and is permuted together with `str`, so map[i] gives the logical index
  // of the character shown at i. For three right-to-left letters it ends as {2, 1, 0}, and
  // position 0 looks up dropped[2].
  std::iota(map.begin(), map.end(), 0);
  if (fribidi_reorder_line(flags, types.data(), n, 0, base, levels.data(), str.data(),
                           map.data()) == 0) {
    throw std::runtime_error("the text could not be reordered");
  }
  std::vector<char32_t> visual;
  visual.reserve(n);
  for (FriBidiStrIndex i = 0; i < n; ++i) {
    if (!dropped[map[i]]) visual.push_back(static_cast<char32_t>(str[i]));
  }
  return QString::fromUcs4(visual.data(), static_cast<qsizetype>(visual.size()));
}

QString ic(const QString& text) { return strip_unsupported_emoji(text); }

}  // namespace pos
