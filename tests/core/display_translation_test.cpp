/*
 * Checks how names stored in Arabic are shown in the interface language, and how emoji are removed
 * or isolated for display. The name tests hand tables to expect_names, which takes the one shared
 * translator through Arabic, English and French; the device-tag test sets the language for each
 * row itself. Arabic is put back after each of them. The emoji tests call the pure text functions
 * directly, or supply a Windows version through a replaceable query that is shared as well and has
 * to be restored.
 */
#include "core/display_translation.h"

#include <gtest/gtest.h>

#include "core/translator.h"
#include "qstring_printer.h"

namespace pos {
namespace {

class DisplayTranslationTest : public ::testing::Test {
 protected:
  // The translator outlives a test, and expect_names finishes in French, so without this reset the
  // next test would start in French.
  void TearDown() override { translator().set_language("ar"); }
};

// There is no Arabic column because stored is also the expected Arabic text. A row with three
// equal texts says that the name must be left alone.
struct NameCase {
  const char* stored;
  const char* en;
  const char* fr;
};

// Shown as stored in Arabic, and unchanged in every language when not an exact match.
void expect_names(QString (*fn)(const QString&), const std::vector<NameCase>& cases) {
  for (const char* lang : {"ar", "en", "fr"}) {
    translator().set_language(lang);
    for (const NameCase& c : cases) {
      const QString stored = QString::fromUtf8(c.stored);
      const char* expected = QString(lang) == "en" ? c.en : QString(lang) == "fr" ? c.fr : c.stored;
      EXPECT_TEXT_EQ(fn(stored), QString::fromUtf8(expected)) << lang << " " << c.stored;
    }
  }
}

// The match is on the whole text: one trailing space is enough to leave the cash customer
// untranslated, and the English name is not turned into French.
TEST_F(DisplayTranslationTest, SeededCustomerNames) {
  expect_names(
      &translate_customer_name,
      {
          {"العميل النقدي", "Cash Customer", "Client Espèces"},
          {"دورفان (المتجر الالكتروني)", "Dorvane (Online Store)", "Dorvane (Boutique en ligne)"},
          {"العميل النقدي ", "العميل النقدي ", "العميل النقدي "},
          {"Cash Customer", "Cash Customer", "Cash Customer"},
          {"أحمد", "أحمد", "أحمد"},
          {"", "", ""},
      });
}

// The last Arabic row is only the first word of the general manager's name, so it shows that a
// partial match does not count.
TEST_F(DisplayTranslationTest, SeededEmployeeNames) {
  expect_names(&translate_employee_name,
               {
                   {"المدير العام", "General Manager", "Directeur Général"},
                   {"مستخدم الهاتف", "Mobile User", "Utilisateur mobile"},
                   {"موظف", "Staff", "Employé"},
                   {"نظام", "System", "Système"},
                   // The author of the start-up repairs' log rows.
                   {"النظام", "The System", "Le système"},
                   {"المدير", "المدير", "المدير"},
                   {"System", "System", "System"},
               });
}

TEST_F(DisplayTranslationTest, InvoiceFooter) {
  expect_names(&translate_invoice_footer,
               {
                   {"شكراً لزيارتكم", "Thank you for visiting us", "Merci de votre visite"},
                   {"شكراً لزيارتكم!", "شكراً لزيارتكم!", "شكراً لزيارتكم!"},
                   {"Merci", "Merci", "Merci"},
               });
}

// A known tag after the last "#" becomes the device word, with the translated name in brackets on
// a second line. With no name before the tag, only the device word is shown.
TEST_F(DisplayTranslationTest, DeviceTaggedUserNames) {
  struct Case {
    const char* lang;
    const char* raw;
    const char* shown;
  };
  // The mobile user's name gives the phone word even without a tag. Tags are case-sensitive, and
  // an unknown one such as "#tablet" leaves the whole text as it was, tag included.
  const Case cases[] = {
      {"en", "#computer", "Computer"},
      {"en", "#mobile", "Phone"},
      {"en", "المدير العام#computer", "Computer\n(General Manager)"},
      {"en", "مستخدم الهاتف#mobile", "Phone\n(Mobile User)"},
      {"en", "مستخدم الهاتف", "Phone"},
      {"en", "المدير العام", "General Manager"},
      {"en", "المدير العام#COMPUTER", "المدير العام#COMPUTER"},
      {"en", "sara#tablet", "sara#tablet"},
      // Only the last "#" separates.
      {"en", "a#b#computer", "Computer\n(a#b)"},
      {"en", "", ""},
      {"ar", "المدير العام#computer", "كمبيوتر\n(المدير العام)"},
      {"ar", "مستخدم الهاتف", "هاتف"},
      {"fr", "نظام#computer", "Ordinateur\n(Système)"},
      {"fr", "sara#mobile", "Téléphone\n(sara)"},
  };
  for (const Case& c : cases) {
    translator().set_language(c.lang);
    EXPECT_TEXT_EQ(translate_employee_name_with_device(QString::fromUtf8(c.raw)),
                   QString::fromUtf8(c.shown))
        << c.lang << " " << c.raw;
  }
  // Null stays null; the empty row in the table could not show this if the comparison treats null
  // and empty text as equal.
  EXPECT_TRUE(translate_employee_name_with_device(QString()).isNull());
}

std::optional<WindowsVersion> no_version() { return std::nullopt; }
// Stands for a query that fails; the check has to catch the exception and answer false.
std::optional<WindowsVersion> throwing_version() { throw std::runtime_error("no version"); }

TEST(EmojiFilterTest, LegacyWindowsIsBelowEightPointOne) {
  struct Case {
    int major;
    int minor;
    bool legacy;
  };
  // The major number decides first: 5.9 is legacy although its minor is above 3, and 7.0 is not
  // although its minor is below it. Within major 6 the limit lies between 2 and 3.
  const Case cases[] = {{5, 1, true},  {5, 9, true},  {6, 0, true},   {6, 1, true}, {6, 2, true},
                        {6, 3, false}, {6, 4, false}, {10, 0, false}, {7, 0, false}};
  for (const Case& c : cases) {
    // Static so that the lambda can read it without a capture; it is assigned anew for each case.
    static WindowsVersion v;
    v = {c.major, c.minor};
    EXPECT_EQ(
        _is_legacy_windows_without_emoji_font([]() -> std::optional<WindowsVersion> { return v; }),
        c.legacy)
        << c.major << "." << c.minor;
  }
  // When the version is unknown, whether from an empty answer, an exception or no query at all,
  // the system counts as not legacy, so emoji are kept.
  EXPECT_FALSE(_is_legacy_windows_without_emoji_font(&no_version));
  EXPECT_FALSE(_is_legacy_windows_without_emoji_font(&throwing_version));
  EXPECT_FALSE(_is_legacy_windows_without_emoji_font(nullptr));
}

// On Windows the body is compiled out and the test passes empty, since the real version there
// depends on the machine.
TEST(EmojiFilterTest, NeverAppliesOffWindows) {
#ifndef _WIN32
  EXPECT_EQ(query_windows_version(), std::nullopt);
  EXPECT_FALSE(emoji_filter_active());
  EXPECT_TEXT_EQ(strip_unsupported_emoji("Products 📦"), "Products 📦");
#endif
}

// Calls the stripping function itself, so the result does not depend on the system's version.
// Characters above U+FFFF go, while ✅ (U+2705) and ✔ (U+2714) stay.
TEST(EmojiFilterTest, StripsSupplementaryPlaneOnly) {
  struct Case {
    const char* text;
    const char* filtered;
  };
  // The selector after a removed emoji goes with it. Whitespace is tidied only where something was
  // removed: "a 📦 \t b" closes up to "a b", the single tab in "a\t📦b" survives, and the line break
  // left at the end of "x📦\n" is dropped.
  const Case cases[] = {
      {"Products 📦", "Products"},
      {"🗑️ Delete Employee", "Delete Employee"},
      {"💾 Save", "Save"},
      {"📦", ""},
      {"Save ✅", "Save ✅"},
      {"✔️ ok 📦", "✔️ ok"},         // a selector after a kept character stays
      {"  two  spaces\n", "  two  spaces\n"},  // nothing to remove: untouched
      {"\nleading break", "\nleading break"},
      {"a 📦 \t b", "a b"},
      {"a\t📦b", "a\tb"},
      {"🇩🇿 العربية", "العربية"},
      {"x📦\n", "x"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_TEXT_EQ(strip_supplementary_emoji(QString::fromUtf8(c.text)),
                   QString::fromUtf8(c.filtered))
        << c.text;
}

// An emoji that is a strong left-to-right character would give an Arabic line its direction:
// it alone is isolated, once; the neutral icons and the flags stay as they are.
TEST(EmojiFilterTest, AStrongLeftToRightEmojiIsIsolated) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // U+2068 opens an isolate and U+2069 closes it, with the emoji's variation selector kept inside.
  // Text that is already isolated comes back unchanged, so a second pass adds nothing, and a
  // selector on its own is not wrapped.
  const Case cases[] = {
      {"ℹ️ لا توجد منتجات", "\u2068ℹ️\u2069 لا توجد منتجات"},
      {"[10:00:00] ℹ️ No new products", "[10:00:00] \u2068ℹ️\u2069 No new products"},
      {"ℹ️ a ℹ️", "\u2068ℹ️\u2069 a \u2068ℹ️\u2069"},
      {"\u2068ℹ️\u2069 لا", "\u2068ℹ️\u2069 لا"},
      {"⚙️ المزامنة", "⚙️ المزامنة"},
      {"⚠️ ❌ ✅", "⚠️ ❌ ✅"},
      {"🇩🇿 العربية", "🇩🇿 العربية"},
      {"\uFE0F", "\uFE0F"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_TEXT_EQ(isolate_left_to_right_emoji(QString::fromUtf8(c.text)),
                   QString::fromUtf8(c.shown))
        << c.text;
  }
  // Every text of the tables goes through the one icon filter.
  EXPECT_TRUE(strip_unsupported_emoji(QString::fromUtf8("ℹ️ لا توجد")).isRightToLeft());
}

// The second half shows that the answer is not remembered: after 6.1 has turned the filter on,
// swapping the query to 10.0 turns it off again.
TEST(EmojiFilterTest, SwitchFollowsTheInjectedVersion) {
  set_windows_version_query_for_tests([]() -> std::optional<WindowsVersion> {
    return WindowsVersion{6, 1};
  });
  EXPECT_TRUE(emoji_filter_active());
  EXPECT_TEXT_EQ(strip_unsupported_emoji("💾 Save"), "Save");
  set_windows_version_query_for_tests([]() -> std::optional<WindowsVersion> {
    return WindowsVersion{10, 0};
  });
  EXPECT_FALSE(emoji_filter_active());
  EXPECT_TEXT_EQ(strip_unsupported_emoji("💾 Save"), "💾 Save");
  // Puts the real query back, or later tests in this process would still see 10.0. A failed EXPECT
  // does not leave the test, so this line still runs after one.
  set_windows_version_query_for_tests(&query_windows_version);
}

}  // namespace
}  // namespace pos
