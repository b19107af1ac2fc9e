/*
 * Checks how Languages looks up texts, fills placeholders, maps texts back to keys and switches
 * language. Most tests build their own small tables, so they share no state. The lazy fixture
 * swaps the tables for a loader that counts its reads and can be told to throw. Two fixtures touch
 * state of the whole process, the Windows version query and the built-in translator(), and put it
 * back in TearDown so that the order of the tests does not matter.
 */
#include "core/translator.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <stdexcept>
#include <atomic>
#include <thread>

#include "core/display_translation.h"
#include "qstring_printer.h"

namespace pos {
namespace {

using Rows = i18n::TableRows;

// The rows are uneven on purpose. French lacks "greeting" and "english", English holds malformed
// templates such as "open { only", and "Cash" and "Crédit" each stand under two keys. Filling in a
// gap or reordering the rows would empty the tests that rely on it.
Languages make_languages() {
  return Languages({
      {"ar", Rows{{"save", "حفظ"},
                  {"cash", "نقد"},
                  {"greeting", "مرحبا {0}"},
                  {"arabic", "🇩🇿 العربية"},
                  {"english", "🇬🇧 English"},
                  {"french", "🇫🇷 Français"}}},
      {"en", Rows{{"save", "Save"},
                  {"cash", "Cash"},
                  {"greeting", "Hello {0}"},
                  {"auto", "{} of {}"},
                  {"numbered", "{1} before {0}, again {1}"},
                  {"named", "Dial {phone} for {amount}"},
                  {"braces", "{{literal}} and {0}"},
                  {"unmatched", "open { only"},
                  {"stray_close", "close } only"},
                  {"mixed", "{} and {0}"},
                  {"three", "{0}/{1}/{2}"},
                  {"photo", "Change Image 📷"},
                  {"inv_cash_payment", "Cash"},
                  {"arabic", "🇸🇦 Arabic"},
                  {"english", "🇬🇧 English"},
                  {"french", "🇫🇷 French"}}},
      {"fr", Rows{{"save", "Enregistrer"},
                  {"cash", "Espèces"},
                  {"credit", "Crédit"},
                  {"crm_col_term", "Crédit"},
                  {"arabic", "🇸🇦 Arabe"}}},
  });
}

// A refused code returns false and leaves the language as it was. Codes are compared exactly, so
// "EN" and "en " are refused although "en" is known.
TEST(TranslatorTest, StartsInArabicAndSwitchesOnlyToKnownCodes) {
  Languages t = make_languages();
  EXPECT_TEXT_EQ(t.current_language(), "ar");
  EXPECT_TEXT_EQ(t.get("save"), "حفظ");

  struct Case {
    const char* code;
    bool accepted;
    const char* language_after;
  };
  const Case cases[] = {
      {"fr", true, "fr"}, {"de", false, "fr"}, {"EN", false, "fr"}, {"en ", false, "fr"},
      {"", false, "fr"},  {"en", true, "en"},  {"Ar", false, "en"}, {"ar", true, "ar"},
  };
  // French is already current when the first case selects it again, which shows that true means
  // the code is known, not that the language changed.
  t.set_language("fr");
  for (const Case& c : cases) {
    EXPECT_EQ(t.set_language(c.code), c.accepted) << c.code;
    EXPECT_TEXT_EQ(t.current_language(), c.language_after) << c.code;
  }
}

// Positional arguments fill "{}" in turn and "{0}" by index, in any order and more than once: with
// "a" and "b", "{1} before {0}, again {1}" gives "b before a, again b". Doubled braces come out
// single. A whole double keeps its ".0" and a bool is written "True", so the type held by the
// QVariant decides the text.
TEST(TranslatorTest, FillsEveryPlaceholderForm) {
  Languages t = make_languages();
  t.set_language("en");
  struct Case {
    const char* key;
    QVariantList args;
    QVariantMap named;
    const char* expected;
  };
  const Case cases[] = {
      {"greeting", {"Sara"}, {}, "Hello Sara"},
      {"auto", {3, 10}, {}, "3 of 10"},
      {"numbered", {"a", "b"}, {}, "b before a, again b"},
      {"named", {}, {{"phone", "0555"}, {"amount", 500}}, "Dial 0555 for 500"},
      {"braces", {7}, {}, "{literal} and 7"},
      // Unused arguments are ignored.
      {"three", {1, 2, 3, 4}, {}, "1/2/3"},
      {"greeting", {"x"}, {{"unused", 1}}, "Hello x"},
      // Plain text forms of the arguments.
      {"greeting", {500.0}, {}, "Hello 500.0"},
      {"greeting", {0.1}, {}, "Hello 0.1"},
      {"greeting", {qint64(-12)}, {}, "Hello -12"},
      {"greeting", {true}, {}, "Hello True"},
      // Emoji in arguments are kept.
      {"greeting", {"📦"}, {}, "Hello 📦"},
  };
  for (const Case& c : cases)
    EXPECT_TEXT_EQ(t.get(c.key, c.args, c.named), QString::fromUtf8(c.expected)) << c.key;
}

// A lookup without arguments skips formatting altogether. Doubled braces therefore stay doubled,
// and a template that could not be filled still shows its text instead of its key.
TEST(TranslatorTest, WithoutArgumentsBracesStayAsWritten) {
  Languages t = make_languages();
  t.set_language("en");
  EXPECT_TEXT_EQ(t.get("named"), "Dial {phone} for {amount}");
  EXPECT_TEXT_EQ(t.get("braces"), "{{literal}} and {0}");
  EXPECT_TEXT_EQ(t.get("unmatched"), "open { only");
}

// A fill is all or nothing: "{0}/{1}/{2}" with two arguments gives "three", not "1/2/". The caller
// of get sees no exception, only the key.
TEST(TranslatorTest, AnyFailureGivesTheKey) {
  Languages t = make_languages();
  t.set_language("en");
  struct Case {
    const char* key;
    QVariantList args;
    QVariantMap named;
  };
  const Case cases[] = {
      {"three", {1, 2}, {}},            // too few arguments
      {"auto", {1}, {}},                // "{}" runs out
      {"named", {"0555", 500}, {}},     // named placeholder, positional arguments only
      {"named", {}, {{"phone", "x"}}},  // one name missing
      {"unmatched", {1}, {}},           // unmatched "{"
      {"stray_close", {1}, {}},         // unmatched "}"
      {"mixed", {1, 2}, {}},            // "{}" mixed with "{0}"
  };
  for (const Case& c : cases) EXPECT_TEXT_EQ(t.get(c.key, c.args, c.named), c.key) << c.key;
  // try_get tells a failure apart by an empty optional, where get would put the key in its place.
  EXPECT_FALSE(t.try_get("three", {1, 2}).has_value());
}

// Arguments make no difference to a missing key: it comes back as it is, and they are dropped.
TEST(TranslatorTest, MissingKeyShowsTheKeyWithoutFallingBackToAnotherLanguage) {
  Languages t = make_languages();
  EXPECT_TEXT_EQ(t.get("no_such_key"), "no_such_key");
  EXPECT_TEXT_EQ(t.get("no_such_key", {1, "x"}), "no_such_key");
  t.set_language("fr");
  // Present in English and Arabic, absent in French.
  EXPECT_TEXT_EQ(t.get("greeting"), "greeting");
  EXPECT_TEXT_EQ(t.get("greeting", {"Sara"}), "greeting");
}

// Arabic is current from the start even when it has no table, so lookups give keys until a known
// language is chosen. set_language("ar") is refused here although "ar" is what current_language
// reports, because acceptance depends on the tables given.
TEST(TranslatorTest, NoTableForTheCurrentLanguageGivesTheKey) {
  Languages t({{"en", Rows{{"save", "Save"}}}});
  EXPECT_TEXT_EQ(t.current_language(), "ar");
  EXPECT_TEXT_EQ(t.get("save"), "save");
  EXPECT_FALSE(t.set_language("ar"));
  EXPECT_TRUE(t.set_language("en"));
  EXPECT_TEXT_EQ(t.get("save"), "Save");
}

// The lookup needs the whole stored text, with its case, spaces, emoji and unfilled placeholders.
// It does not depend on the current language: Arabic stays current here, yet English and French
// texts are found. Where two keys share a text, the earlier row wins, so the order of the rows is
// part of the behaviour.
TEST(TranslatorTest, KeyByValueSearchesArabicThenEnglishThenFrenchInTableOrder) {
  const Languages t = make_languages();
  struct Case {
    const char* value;
    std::optional<QString> key;
  };
  const Case cases[] = {
      {"نقد", QString("cash")},
      {"Cash", QString("cash")},  // not the later inv_cash_payment
      {"Espèces", QString("cash")},
      {"Crédit", QString("credit")},  // not the later crm_col_term
      {"Change Image 📷", QString("photo")},
      {"Change Image", std::nullopt},  // the filtered form is not stored
      {" Cash", std::nullopt},
      {"cash", std::nullopt},
      {"", std::nullopt},
      {"Hello {0}", QString("greeting")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(t.get_key_by_value(QString::fromUtf8(c.value)), c.key) << c.value;
}

// A language's name is an ordinary text of the current table, under a key such as "english" for
// "en". That is why the missing French row yields the key "english", while the unknown code "xx"
// comes back as the code itself.
TEST(TranslatorTest, LanguagesAndTheirNames) {
  Languages t = make_languages();
  EXPECT_EQ(t.get_all_languages(), QStringList({"ar", "en", "fr"}));
  EXPECT_TEXT_EQ(t.get_language_name("ar"), "🇩🇿 العربية");
  EXPECT_TEXT_EQ(t.get_language_name("xx"), "xx");
  t.set_language("en");
  EXPECT_TEXT_EQ(t.get_language_name("ar"), "🇸🇦 Arabic");
  EXPECT_TEXT_EQ(t.get_language_name("fr"), "🇫🇷 French");
  t.set_language("fr");
  EXPECT_TEXT_EQ(t.get_language_name("ar"), "🇸🇦 Arabe");
  EXPECT_TEXT_EQ(t.get_language_name("en"), "english");  // missing from this French table
}

// The second "k" row is dropped from both directions: its text "second" maps back to "j", and
// three rows leave a table of two.
TEST(TranslatorTest, RepeatedRowKeepsTheFirst) {
  const Languages t({{"ar", Rows{{"k", "first"}, {"k", "second"}, {"j", "second"}}}});
  EXPECT_TEXT_EQ(t.get("k"), "first");
  EXPECT_EQ(t.get_key_by_value("second"), QString("j"));
  EXPECT_EQ(t.table("ar").size(), 2u);
}

// Old Windows drops supplementary-plane emoji from table texts, never from the arguments.
class LegacyWindowsTranslatorTest : public ::testing::Test {
 protected:
  // The replaced query is shared by the whole process, so it is set before each test builds its
  // tables and must be restored afterwards, or later tests would get filtered texts.
  void SetUp() override {
    set_windows_version_query_for_tests([]() -> std::optional<WindowsVersion> {
      return WindowsVersion{6, 2};
    });
  }
  void TearDown() override { set_windows_version_query_for_tests(&query_windows_version); }
};

// The space beside a dropped emoji goes too, at either end: "Change Image 📷" becomes "Change
// Image". Filtering comes before filling; the other way round, the 📦 passed as an argument would
// be lost.
TEST_F(LegacyWindowsTranslatorTest, FiltersTableTextsBeforeFilling) {
  Languages t = make_languages();
  t.set_language("en");
  EXPECT_TEXT_EQ(t.get_language_name("ar"), "Arabic");
  EXPECT_TEXT_EQ(t.get("photo"), "Change Image");
  EXPECT_TEXT_EQ(t.get("greeting", {"📦"}), "Hello 📦");
  // The reverse lookup compares stored texts.
  EXPECT_EQ(t.get_key_by_value("Change Image"), std::nullopt);
}

// The reader accepts any of the three languages but no mixture or half-changed value. It does not
// match the code against the text, since a switch may fall between the two calls.
TEST(TranslatorTest, LanguageSwitchSeenWholeFromAnotherThread) {
  Languages t({{"ar", Rows{{"k", "عربي {0}"}}},
               {"en", Rows{{"k", "english {0}"}}},
               {"fr", Rows{{"k", "français {0}"}}}});
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::thread reader([&] {
    const QSet<QString> codes{"ar", "en", "fr"};
    const QSet<QString> texts{"عربي 1", "english 1", "français 1"};
    while (!stop.load()) {
      if (!codes.contains(t.current_language())) ++bad;
      if (!texts.contains(t.get("k", {1}))) ++bad;
    }
  });
  const char* order[] = {"en", "fr", "ar"};
  for (int i = 0; i < 20000; ++i) t.set_language(order[i % 3]);
  // The reader loops until this is set, so it must come before join. The count is read after the
  // join, when no more failures can be added.
  stop.store(true);
  reader.join();
  EXPECT_EQ(bad.load(), 0);
}

// Tables read on demand, counting each language's reads.
class LazyTablesTest : public ::testing::Test {
 protected:
  // The loader counts a read before it may throw, so failed attempts count as well. It captures
  // the fixture, whose reads_ and fail_ outlive the Languages local to each test.
  Languages make() {
    return Languages(QStringList{"ar", "en", "fr"}, [this](const QString& code) {
      ++reads_[code];
      if (fail_.contains(code)) throw std::runtime_error("unreadable");
      if (code == "ar") return Rows{{"save", "حفظ"}, {"cash", "نقد"}};
      if (code == "en") return Rows{{"save", "Save"}, {"total", "Total {0}"}};
      return Rows{{"save", "Enregistrer"}, {"cash", "Espèces"}};
    });
  }
  QHash<QString, int> reads_;
  QSet<QString> fail_;
};

// Building reads nothing, the first lookup reads Arabic and the second reuses it. Listing the
// languages uses the codes given to the constructor and reads no table.
TEST_F(LazyTablesTest, StartReadsOnlyTheLanguageInUse) {
  Languages t = make();
  EXPECT_TRUE(reads_.isEmpty());
  EXPECT_TEXT_EQ(t.get("save"), "حفظ");
  EXPECT_TEXT_EQ(t.get("cash"), "نقد");
  EXPECT_EQ(reads_, (QHash<QString, int>{{"ar", 1}}));
  EXPECT_EQ(t.get_all_languages(), (QStringList{"ar", "en", "fr"}));
  EXPECT_EQ(reads_.size(), 1);
}

// Each count stays at 1 even though Arabic is loaded, left and chosen again: load counts as the
// read, and a table is kept when the language changes.
TEST_F(LazyTablesTest, SwitchingLanguageGivesTheNewTexts) {
  Languages t = make();
  t.load("ar");
  ASSERT_TRUE(t.set_language("en"));
  EXPECT_TEXT_EQ(t.get("save"), "Save");
  EXPECT_TEXT_EQ(t.get("total", {5}), "Total 5");
  ASSERT_TRUE(t.set_language("fr"));
  EXPECT_TEXT_EQ(t.get("save"), "Enregistrer");
  ASSERT_TRUE(t.set_language("ar"));
  EXPECT_TEXT_EQ(t.get("save"), "حفظ");
  EXPECT_EQ(reads_, (QHash<QString, int>{{"ar", 1}, {"en", 1}, {"fr", 1}}));
  EXPECT_FALSE(t.set_language("de"));
}

// Unlike get, text gives an empty optional for an unknown language or key, never the key. "cash"
// is missing in English and is not taken from Arabic or French. Asking does not change the current
// language.
TEST_F(LazyTablesTest, TextAskedInAnotherLanguageIsThatLanguages) {
  struct Case {
    const char* lang;
    const char* key;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"fr", "cash", QString("Espèces")},
      {"en", "save", QString("Save")},
      {"en", "cash", std::nullopt},
      {"de", "save", std::nullopt},
  };
  Languages t = make();
  for (const Case& c : cases) EXPECT_EQ(t.text(c.lang, c.key), c.expected) << c.lang << c.key;
  EXPECT_TEXT_EQ(t.current_language(), "ar");
  EXPECT_TEXT_EQ(t.get("save"), "حفظ");
  EXPECT_EQ(t.table("fr").size(), 2u);
  // Stored labels of any language map back, whichever is current.
  EXPECT_EQ(t.get_key_by_value("Total {0}"), QString("total"));
}

// The switch succeeds even though the table cannot be read, and the reverse lookup passes over
// English to reach French. The failure is not remembered: once fail_ is cleared, the next get
// reads the table without another switch.
TEST_F(LazyTablesTest, UnreadableTableGivesKeysAndIsReadAgainLater) {
  fail_ << "en";
  Languages t = make();
  ASSERT_TRUE(t.set_language("en"));
  EXPECT_TEXT_EQ(t.get("save"), "save");
  EXPECT_EQ(t.text("en", "save"), std::nullopt);
  EXPECT_EQ(t.get_key_by_value("Espèces"), QString("cash"));
  fail_.clear();
  EXPECT_TEXT_EQ(t.get("save"), "Save");
}

// Eight threads may ask before the table exists, yet the loader must run once for "fr" and all of
// them must get its text.
TEST_F(LazyTablesTest, TablesReadOnceWhenManyThreadsAskFirst) {
  Languages t = make();
  std::atomic<int> bad{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      if (t.text("fr", "save") != QString("Enregistrer")) ++bad;
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(reads_.value("fr"), 1);
}

// The built-in tables.
class BuiltInTranslatorTest : public ::testing::Test {
 protected:
  // translator() is one object shared by these tests. Without the reset, a test ending in French
  // would break the next one that expects Arabic at the start.
  void TearDown() override { translator().set_language("ar"); }
};

// The layout direction follows the current language, so is_ltr changes with the switch and needs
// no call of its own.
TEST_F(BuiltInTranslatorTest, SaveInArabicThenFrench) {
  ASSERT_EQ(translator().current_language(), "ar");
  EXPECT_TEXT_EQ(_("save"), "حفظ");
  EXPECT_FALSE(is_ltr());
  ASSERT_TRUE(translator().set_language("fr"));
  EXPECT_TEXT_EQ(_("save"), "Enregistrer");
  EXPECT_TRUE(is_ltr());
  EXPECT_TEXT_EQ(_("tamentit"), "Tamentit");
  EXPECT_TEXT_EQ(_("no_such_key"), "no_such_key");
  EXPECT_TEXT_EQ(_("app_name"), "dorvane_Core");
}

// A label may have been written under another interface language, so all nine are looked up under
// each of the three. "Espèces" must give "cash" even while Arabic is current.
TEST_F(BuiltInTranslatorTest, PaymentLabelsOfEveryLanguageMapBackToTheirKeys) {
  struct Case {
    const char* label;
    const char* key;
  };
  const Case cases[] = {
      {"نقد", "cash"},         {"Cash", "cash"},     {"Espèces", "cash"},
      {"بطاقة", "card"},       {"Card", "card"},     {"Carte", "card"},
      {"(دين) أجل", "credit"}, {"Credit", "credit"}, {"Crédit", "credit"},
  };
  for (const char* lang : {"ar", "en", "fr"}) {
    translator().set_language(lang);
    for (const Case& c : cases)
      EXPECT_EQ(get_key(QString::fromUtf8(c.label)), QString(c.key)) << lang << " " << c.label;
  }
  EXPECT_EQ(get_key(""), std::nullopt);
  EXPECT_EQ(get_key(" Cash"), std::nullopt);
}

// Each built-in table holds its own wording for a language, flag included, so the name of "ar"
// differs between Arabic and English.
TEST_F(BuiltInTranslatorTest, LanguageNames) {
  EXPECT_TEXT_EQ(translator().get_language_name("ar"), "🇩🇿 العربية");
  translator().set_language("en");
  EXPECT_TEXT_EQ(translator().get_language_name("ar"), "🇸🇦 Arabic");
  EXPECT_TEXT_EQ(translator().get_language_name("en"), "🇬🇧 English");
  translator().set_language("fr");
  EXPECT_TEXT_EQ(translator().get_language_name("fr"), "🇫🇷 Français");
  EXPECT_TEXT_EQ(translator().get_language_name("xx"), "xx");
}

}  // namespace
}  // namespace pos
