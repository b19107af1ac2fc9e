#pragma once
// Arabic texts the database stores whatever the interface language (seeded customer and
// employee names, the program's own user name, the default invoice footer, device-tagged log
// user names) shown in the current language; and the emoji filter for old Windows.

#include <QString>
#include <optional>

namespace pos {

// A stored name that equals the Arabic text of a seeded name's key exactly comes back in the
// interface language; every other text comes back unchanged.
QString translate_customer_name(const QString& name);
// A customer's name as lists and reports show it: translate_customer_name's, marked to be renamed
// when `to_rename` (reads_as_reserved_customer: stored under a name a built-in customer shows), so
// she is told apart from the built-in customer she reads as.
QString shown_customer_name(const QString& stored_name, bool to_rename);
// The same, marked when the stored name reads as a built-in customer's: how a screen names the
// customer of a sale, a held order, a reminder or an account.
QString shown_customer_name(const QString& stored_name);
// The text key of such a seeded customer name, for a line rendered later in whatever language is
// then current; nullopt for every other name.
std::optional<QString> seeded_customer_key(const QString& name);
// The customer of a sale as its documents name it: the seeded names as above; a sale without a
// customer name and the walk-in texts web orders write ("نقدي عميل") as the documents' own
// walk-in customer, "عميل نقدي" in Arabic and the cash customer in English and French.
QString translate_document_customer(const QString& name);
QString translate_employee_name(const QString& name);
// "name#computer" / "name#mobile" as written by the activity log: the device label, a line
// break and the name in parentheses; the label alone when the name is empty.
QString translate_employee_name_with_device(const QString& raw_user_name);
QString translate_invoice_footer(const QString& text);

struct WindowsVersion {
  int major = 0;
  int minor = 0;
};
using WindowsVersionQuery = std::optional<WindowsVersion> (*)();

// The real version of the running Windows; nullopt on any failure and on every other system.
std::optional<WindowsVersion> query_windows_version();
// True below Windows 8.1 (6.3), which has no colour emoji font; false when the version is
// unknown, so the filter never applies off Windows.
bool _is_legacy_windows_without_emoji_font(WindowsVersionQuery query = &query_windows_version);

// Whether the filter is on: settled once from the running system, before the translator is made.
bool emoji_filter_active();
// Test seam: settles the switch again from the given version query.
void set_windows_version_query_for_tests(WindowsVersionQuery query);

// The one filter of the icons in texts, every text of the tables and every icon label: an
// emoji that is a strong left-to-right character ("ℹ️") is put in a first-strong isolate, as
// the other icons are neutral by themselves, so it never turns an Arabic line left to right. Then,
// on old Windows: drops code points above U+FFFF (and a U+FE0F right after one), folds runs of
// spaces and tabs into one space and trims; a text without such code points is left untouched.
QString strip_unsupported_emoji(const QString& text);
// The isolating alone, whatever the system. Idempotent.
QString isolate_left_to_right_emoji(const QString& text);
// The filtering itself, whatever the system.
QString strip_supplementary_emoji(const QString& text);

}  // namespace pos
