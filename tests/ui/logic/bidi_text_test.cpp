/*
 * Checks the functions that make strings mixing Arabic, Latin and figures read in the right order.
 * Results are mostly compared as exact strings, direction marks included, because those marks do
 * the work and cannot be seen. The interface language is set by a LanguageGuard for the length of
 * its block, while icon text depends on a Windows version query that one test swaps and puts back.
 */
#include "ui/logic/bidi_text.h"

#include <gtest/gtest.h>

#include "core/display_translation.h"
#include "support/language_guard.h"
#include "support/reading_order.h"

namespace pos {
namespace {

using test::LanguageGuard;
using test::marks;

struct BidiCase {
  const char* name;
  QString input;
  QString want;
};

// The text gets one leading mark, written '<' in marks, and each run of decimal digits, full stops
// and commas gets a left-to-right mark, written '|', on both sides. Other characters end a run, so
// 2026-12-31 makes three runs while 1,250.50 stays one.
TEST(FixArabicBidi, WrapsEveryRunOfDigitsPointsAndCommasInArabic) {
  LanguageGuard lang("ar");
  // Each of these digits takes two UTF-16 units, so the run is four QChars long and must not be
  // cut inside a pair.
  const QString math_zero_one = QString::fromUcs4(U"\U0001D7CE\U0001D7CF");  // Nd, above U+FFFF
  // In the row 12|34 the mark already in the input splits the digits and is kept, which leaves
  // three marks between 12 and 34.
  const BidiCase cases[] = {
      {"label and number", "مثال: 20", marks("<مثال: |20|")},
      {"two runs", "(100.00 : مثال) 2 منازل", marks("<(|100.00| : مثال) |2| منازل")},
      {"hyphens split a date", "مثال: 2026-12-31", marks("<مثال: |2026|-|12|-|31|")},
      {"grouped amount is one run", "1,250.50", marks("<|1,250.50|")},
      {"a space splits", "1 000", marks("<|1| |000|")},
      {"sign stays outside", "-5", marks("<-|5|")},
      {"full stops alone", "...", marks("<|...|")},
      {"Arabic-Indic digits", "١٢٣", marks("<|١٢٣|")},
      {"Arabic decimal separator splits", "٣٫٥", marks("<|٣|٫|٥|")},
      {"Arabic comma splits", "1،2", marks("<|1|،|2|")},
      {"extended Arabic-Indic digits", "۱۲ كغ", marks("<|۱۲| كغ")},
      {"digits above the BMP", math_zero_one + "%", marks("<|") + math_zero_one + marks("|%")},
      {"a left-to-right mark ends a run", marks("12|34"), marks("<|12|||34|")},
      {"no digits", "مرحبا", marks("<مرحبا")},
      {"empty text", "", marks("<")},
  };
  for (const BidiCase& c : cases) {
    const QString got = fix_arabic_bidi(c.input);
    EXPECT_EQ(got, c.want) << c.name;
    EXPECT_EQ(fix_arabic_bidi(got), got) << c.name << " (second call)";
  }
}

// The amount before the colon moves behind the Arabic name, and a currency in front of the amount
// ends up after it. Text stays as it is when the name is Latin, when either side of the colon is
// empty or when the name already comes first.
TEST(InReadingOrder, TurnsAnArabicValueBeforeItsNameAround) {
  const BidiCase cases[] = {
      {"currency and amount", "دج 0.00 :الدين الحالي", "الدين الحالي: 0.00 دج"},
      {"grouped amount", "دج 12,500.00 :إجمالي ديون الموردين",
       "إجمالي ديون الموردين: 12,500.00 دج"},
      {"amount alone", "5.00 :الإجمالي", "الإجمالي: 5.00"},
      {"already in reading order", "الدين الحالي: 0.00 دج", "الدين الحالي: 0.00 دج"},
      {"a Latin name", "5 :Total", "5 :Total"},
      {"a date in the name", "(05/03/2026 : مثال)", "(05/03/2026 : مثال)"},
      {"nothing before the colon", " :الإجمالي", " :الإجمالي"},
      {"nothing after the colon", "5 :", "5 :"},
      {"English", "Total: 5.00", "Total: 5.00"},
  };
  for (const BidiCase& c : cases) EXPECT_EQ(in_reading_order(c.input), c.want) << c.name;
}

TEST(FixArabicBidi, LeavesPreparedTextsOtherLanguagesAndNonTextsAlone) {
  {
    LanguageGuard lang("ar");
    // The '<' mark means prepared wherever it stands, at the start, at the end or inside, and then
    // even bare digits get no marks.
    for (const QString& prepared : {marks("<12"), marks("12<"), marks("a < 5")}) {
      EXPECT_EQ(fix_arabic_bidi(prepared), prepared);
    }
    // A variant holding a number keeps its type and an invalid one stays invalid; only the variant
    // holding text is marked.
    EXPECT_EQ(fix_arabic_bidi(QVariant(5)), QVariant(5));
    EXPECT_FALSE(fix_arabic_bidi(QVariant()).isValid());
    EXPECT_EQ(fix_arabic_bidi(QVariant(QStringLiteral("7"))).toString(), marks("<|7|"));
    EXPECT_EQ(fix_arabic_bidi("مثال: 20"), marks("<مثال: |20|"));  // UTF-8 literal
  }
  // The language decides, not the script: Arabic text under an English or French interface comes
  // back untouched.
  for (const char* code : {"en", "fr"}) {
    LanguageGuard lang(QString::fromLatin1(code));
    for (const QString& text :
         {QStringLiteral("Total: 1,250.50"), QStringLiteral("مثال: 20"), QString()}) {
      EXPECT_EQ(fix_arabic_bidi(text), text) << code;
    }
    EXPECT_EQ(fix_arabic_bidi(QVariant(5)), QVariant(5)) << code;
  }
}

// A sentence of the text tables holding names and figures reads in the interface language's
// order whatever the names' script and however the widget lays it out; its names never draw
// the figures beside them into their own direction.
TEST(MixedText, ReadsInTheInterfaceLanguagesOrderWhateverTheNamesScript) {
  const QString arabic_name = QString::fromUtf8("أحمد بن علي");
  // Some rows also list a word of the sentence itself, such as Dette, to prove that it reads
  // between the name and the figure.
  const struct {
    const char* lang;
    const char* key;
    QVariantList args;
    QStringList in_order;  // parts of the shown text, in reading order
  } cases[] = {
      {"ar", "customer_suggestion", {arabic_name, "500.00"}, {arabic_name, "500.00"}},
      {"ar", "customer_suggestion", {"Ali Market", "500.00"}, {"Ali Market", "500.00"}},
      {"ar",
       "debt_notification_line",
       {"Ali Market", "150.00 DZD", "2026-01-05"},
       {"Ali Market", "150.00 DZD", "2026-01-05"}},
      {"fr",
       "debt_notification_line",
       {arabic_name, "150.00 DZD", "2026-01-05"},
       {arabic_name, "150.00 DZD", QString::fromUtf8("Échéance"), "2026-01-05"}},
      {"fr", "customer_suggestion", {arabic_name, "500.00"}, {arabic_name, "Dette", "500.00"}},
      {"en", "customer_suggestion", {arabic_name, "-20.00"}, {arabic_name, "Debt", "-20.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.key + " " + c.args.first().toString().toStdString());
    LanguageGuard lang(c.lang);
    const QString shown = mixed_text(QString::fromLatin1(c.key), c.args);
    EXPECT_TRUE(test::reads_in_order(shown, c.in_order, QString::fromLatin1(c.lang) == "ar"));
    EXPECT_EQ(in_interface_direction(shown), shown) << "made once";
  }
}

// The sentence opens with a direction mark and sits in an isolate of the same direction, U+2066
// for French and U+2067 for Arabic. Each argument has its own first-strong isolate, U+2068 to
// U+2069, so its letters set only its own direction.
TEST(MixedText, IsolatesEachNameAndMarksTheInterfacesDirection) {
  {
    LanguageGuard lang("fr");
    EXPECT_EQ(mixed_text("customer_suggestion", {"Ali", "5.00"}),
              QString::fromUtf8("\u200E\u2066\u2068Ali\u2069 (Dette : \u20685.00\u2069)"));
  }
  LanguageGuard lang("ar");
  EXPECT_EQ(mixed_text("customer_suggestion", {"Ali", "5.00"}),
            QString::fromUtf8("\u200F\u2067\u2068Ali\u2069 (دين: \u20685.00\u2069)"));
  EXPECT_EQ(isolated(QString()), QString());
}

// Letters take their joined forms and are stored in screen order, left to right. A number keeps
// its digit order: after an Arabic word, 123 moves to the front as 123, not 321. Zero counts as
// absent and gives empty text, while 12 is written out.
TEST(ReshapeArabic, ShapesLettersAndReordersForDisplay) {
  struct Case {
    const char* name;
    QVariant input;
    QString want;
  };
  const Case cases[] = {
      {"empty", QString(), QString()},
      {"absent", QVariant(), QString()},
      {"zero", QVariant(0), QString()},
      // seen initial, lam-alef final ligature, meem isolated; right to left on screen
      {"lam-alef ligature", QStringLiteral("سلام"), QString::fromUcs4(U"\uFEE1\uFEFC\uFEB3")},
      {"lam-alef alone", QStringLiteral("لا"), QString::fromUcs4(U"\uFEFB")},
      {"number after Arabic", QStringLiteral("مرحبا 123"),
       QString::fromUcs4(U"123 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3")},
      {"Latin first keeps left to right", QStringLiteral("abc 123"), QStringLiteral("abc 123")},
      {"number value", QVariant(12), QStringLiteral("12")},
  };
  for (const Case& c : cases) EXPECT_EQ(reshape_arabic(c.input), c.want) << c.name;
}

std::optional<WindowsVersion> windows_7() { return WindowsVersion{6, 1}; }

TEST(IconText, DropsEmojiOnlyWhereTheSystemCannotDrawThem) {
  const QString text = QStringLiteral("🔽  السجل ✅");
  EXPECT_EQ(ic(text), text);  // not an old Windows: unchanged
  // The filtered text is fetched and the real query put back before that text is checked, so a
  // failed check cannot leave the replacement in place for other tests.
  set_windows_version_query_for_tests(&windows_7);
  const QString filtered = ic(text);
  set_windows_version_query_for_tests(&query_windows_version);
  EXPECT_EQ(filtered, QStringLiteral("السجل ✅"));  // U+2705 is inside the BMP
  EXPECT_EQ(ic(text), text);
}

// A date and its time read year first in any sentence; a longer run of digits, or one fenced
// already, is left as it is.
TEST(IsolatedDates, FenceEachDateWithItsTime) {
  const QString lri = QString(QChar(0x2066));
  const QString pdi = QString(QChar(0x2069));
  const auto f = [&](const char* date) { return lri + QString::fromUtf8(date) + pdi; };
  const struct {
    QString text;
    QString want;
  } cases[] = {
      {QString(), QString()},
      {QStringLiteral("no date here"), QStringLiteral("no date here")},
      {QString::fromUtf8("مثال: 2026-12-31"), QString::fromUtf8("مثال: ") + f("2026-12-31")},
      {QStringLiteral("at 2026-12-29 16:32 and 2026-12-30T08:15:05."),
       QStringLiteral("at ") + f("2026-12-29 16:32") + QStringLiteral(" and ") +
           f("2026-12-30T08:15:05") + QStringLiteral(".")},
      {QStringLiteral("2026-12-29 16:32:5x"), f("2026-12-29 16:32") + QStringLiteral(":5x")},
      {QStringLiteral("2026-12-29 16:325"), QStringLiteral("2026-12-29 16:325")},
      {QStringLiteral("2026-12-29 16:32:055"), QStringLiteral("2026-12-29 16:32:055")},
      {QStringLiteral("12026-12-31"), QStringLiteral("12026-12-31")},
      {QStringLiteral("2026-12-311"), QStringLiteral("2026-12-311")},
      {QStringLiteral("2026-1-31"), QStringLiteral("2026-1-31")},
      {f("2026-12-31"), f("2026-12-31")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isolated_dates(c.text), c.want) << c.text.toStdString();
    EXPECT_EQ(isolated_dates(isolated_dates(c.text)), c.want) << c.text.toStdString();
  }
}

// A line's clock holds the digits of the date's day further on: each part is looked for after
// the one before it, or the clock would be taken for the day and the date read as out of order.
TEST(ReadingOrder, TakesEachPartAfterTheOneBefore) {
  const QString line = QStringLiteral("[10:27:03] sale 9 of 2025-10-27 09:15:00");
  const QStringList date = {QStringLiteral("2025"), QStringLiteral("-10-"), QStringLiteral("27"),
                            QStringLiteral("09:15")};
  EXPECT_TRUE(test::reads_in_order(line, date, false));
  // Asked for in the wrong order the same parts must fail, as no 2025 follows 09:15.
  EXPECT_FALSE(test::reads_in_order(line, {QStringLiteral("09:15"), QStringLiteral("2025")}, false));
}

}  // namespace
}  // namespace pos
