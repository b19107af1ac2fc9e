/*
 * Shows stored Arabic texts in the interface language and prepares emoji for display. A stored
 * text is compared with the translator's Arabic table; a match gives a key, whose text is then
 * read in the current language, and a text without a match is returned as it came. The emoji path
 * isolates left-to-right emoji first, then strips the supplementary ones when the process-wide
 * switch is on. That switch is settled from the Windows version on first use and can be read from
 * several threads.
 */
#include "core/display_translation.h"

#include <QOperatingSystemVersion>
#include <atomic>
#include <initializer_list>

#include "core/bidi_fence.h"
#include "core/customer_names.h"
#include "core/translator.h"

namespace pos {

namespace {

// True when `text` equals the Arabic table's text of `key`; a key missing there matches nothing.
bool is_arabic_text_of(const QString& text, const char* key) {
  const auto ar = translator().text(QStringLiteral("ar"), QString::fromLatin1(key));
  return ar && *ar == text;
}

// The static is made on the first call, so the version query runs then and not at program load;
// the language makes that first run safe between threads.
std::atomic<bool>& strip_switch() {
  static std::atomic<bool> on{_is_legacy_windows_without_emoji_font()};
  return on;
}

// Counts only complete surrogate pairs, the same test strip_supplementary_emoji drops by, so a
// text answered false here has nothing to lose there.
bool has_supplementary(const QString& text) {
  const int n = text.size();
  for (int i = 0; i + 1 < n; ++i)
    if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) return true;
  return false;
}

}  // namespace

std::optional<QString> seeded_customer_key(const QString& name) {
  for (const char* key : {"cash_customer", "dorvane_online_store"})
    if (is_arabic_text_of(name, key)) return QString::fromLatin1(key);
  return std::nullopt;
}

QString translate_customer_name(const QString& name) {
  const std::optional<QString> key = seeded_customer_key(name);
  return key ? _(*key) : name;
}

QString shown_customer_name(const QString& stored_name, bool to_rename) {
  const QString name = translate_customer_name(stored_name);
  return to_rename ? _(QStringLiteral("crm_customer_to_rename"), {name}) : name;
}

// The reserved-name test gets the stored name, not the translated one.
QString shown_customer_name(const QString& stored_name) {
  return shown_customer_name(stored_name, reads_as_reserved_customer(stored_name));
}

// The walk-in texts are tested before the seeded names, because the seeded lookup would answer
// with the text of "cash_customer" instead of the documents' own.
QString translate_document_customer(const QString& name) {
  if (name.isEmpty() || name == QStringLiteral("عميل نقدي") ||
      name == QString::fromUtf8(kWalkInCustomer))
    return _(QStringLiteral("document_walk_in_customer"));
  return translate_customer_name(name);
}

QString translate_employee_name(const QString& name) {
  for (const char* key : {"default_admin_name", "default_mobile_user_name", "default_staff_name",
                          "system", "logw_the_system"})
    if (is_arabic_text_of(name, key)) return _(QString::fromLatin1(key));
  return name;
}

QString translate_employee_name_with_device(const QString& raw_user_name) {
  if (raw_user_name.isEmpty()) return raw_user_name;
  // The last "#" counts, so a name may hold one itself: "a#b#mobile" gives the name "a#b".
  const int hash = raw_user_name.lastIndexOf(QLatin1Char('#'));
  if (hash >= 0) {
    const QString tag = raw_user_name.mid(hash + 1);
    QString label;
    if (tag == QLatin1String("computer")) label = _(QStringLiteral("logs_device_computer"));
    if (tag == QLatin1String("mobile")) label = _(QStringLiteral("logs_device_mobile"));
    // The label stays null for an unknown tag; the whole text, "#" included, then goes on to the
    // plain name lookup.
    if (!label.isNull()) {
      const QString name = raw_user_name.left(hash);
      if (name.isEmpty()) return label;
      return label + QLatin1String("\n(") + translate_employee_name(name) + QLatin1Char(')');
    }
  }
  // Entries the phone app wrote before entries carried a device tag.
  if (is_arabic_text_of(raw_user_name, "default_mobile_user_name"))
    return _(QStringLiteral("logs_device_mobile"));
  return translate_employee_name(raw_user_name);
}

QString translate_invoice_footer(const QString& text) {
  if (is_arabic_text_of(text, "inv_default_footer_text"))
    return _(QStringLiteral("inv_default_footer_text"));
  return text;
}

std::optional<WindowsVersion> query_windows_version() {
  // Qt asks the system for the real version, not the compatibility value the manifest caps.
  if (QOperatingSystemVersion::currentType() != QOperatingSystemVersion::Windows)
    return std::nullopt;
  const QOperatingSystemVersion v = QOperatingSystemVersion::current();
  if (v.majorVersion() < 0) return std::nullopt;
  return WindowsVersion{v.majorVersion(), v.minorVersion() < 0 ? 0 : v.minorVersion()};
}

// Versions 6.1 and 6.2 give true, 6.3 and 10.0 false. Exceptions end here as false because this
// result initialises the switch: one that escaped would leave it unmade and reach whoever asked
// for the filter.
bool _is_legacy_windows_without_emoji_font(WindowsVersionQuery query) {
  if (!query) return false;
  try {
    const auto v = query();
    if (!v) return false;
    return v->major < 6 || (v->major == 6 && v->minor < 3);
  } catch (...) {
    return false;
  }
}

// Relaxed order is enough, as the flag announces no other data.
bool emoji_filter_active() { return strip_switch().load(std::memory_order_relaxed); }

void set_windows_version_query_for_tests(WindowsVersionQuery query) {
  strip_switch().store(_is_legacy_windows_without_emoji_font(query));
}

QString strip_unsupported_emoji(const QString& text) {
  const QString shown = isolate_left_to_right_emoji(text);
  if (!emoji_filter_active() || shown.isEmpty()) return shown;
  return strip_supplementary_emoji(shown);
}

// Looks for each emoji selector and steps back to the character it follows. `copied` is the end of
// the input already written to `out`: for "ℹ️ a" the selector is at 1 and the character at 0, so
// units 0 and 1 are fenced, `copied` becomes 2 and " a" is added at the end.
QString isolate_left_to_right_emoji(const QString& text) {
  constexpr char16_t kEmojiStyle = 0xFE0F;
  if (!text.contains(QChar(kEmojiStyle))) return text;
  QString out;
  qsizetype copied = 0;
  for (qsizetype i = text.indexOf(QChar(kEmojiStyle)); i >= 0;
       i = text.indexOf(QChar(kEmojiStyle), i + 1)) {
    if (i == 0) continue;
    // The character the selector makes an emoji, one or two code units before it.
    qsizetype at = i - 1;
    if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate()) --at;
    // A second selector right after a fenced one would take the first as its character, which is
    // already written out.
    if (at < copied) continue;
    const char32_t cp =
        at + 1 < i ? QChar::surrogateToUcs4(text[at], text[at + 1]) : char32_t(text[at].unicode());
    if (QChar::direction(cp) != QChar::DirL) continue;
    if (at > 0 && text[at - 1] == QChar(kFirstStrongIsolate)) continue;  // already isolated
    out += QStringView(text).mid(copied, at - copied);
    out += fenced(text.mid(at, i + 1 - at));
    copied = i + 1;
  }
  // Any isolated emoji ends at index 1 or later and leaves `copied` above 0, so 0 means that
  // nothing was changed.
  if (copied == 0) return text;
  out += QStringView(text).mid(copied);
  return out;
}

// Works in two passes, since dropping an emoji can bring the spaces around it together: "a 😀 b"
// first becomes "a" and "b" with two spaces between, then "a b".
QString strip_supplementary_emoji(const QString& text) {
  if (!has_supplementary(text)) return text;
  QString kept;
  kept.reserve(text.size());
  const int n = text.size();
  for (int i = 0; i < n; ++i) {
    if (i + 1 < n && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
      // Steps onto the low surrogate, then onto a selector if one follows; the loop's own
      // increment leaves the last dropped unit.
      i += 1;
      if (i + 1 < n && text[i + 1].unicode() == 0xFE0F) i += 1;
      continue;
    }
    kept += text[i];
  }
  QString folded;
  folded.reserve(kept.size());
  for (int i = 0; i < kept.size(); ++i) {
    const QChar c = kept[i];
    const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t');
    if (blank) {
      int j = i;
      while (j < kept.size() && (kept[j] == QLatin1Char(' ') || kept[j] == QLatin1Char('\t'))) ++j;
      // A lone tab stays a tab; only a run of two or more becomes a space. `i` then stops on the
      // last blank, as the loop moves on by one.
      folded += j - i >= 2 ? QString(QLatin1Char(' ')) : QString(c);
      i = j - 1;
      continue;
    }
    folded += c;
  }
  return folded.trimmed();
}

}  // namespace pos
