// The application page's conversions between stored values and shown choices, and its save.
#include "settings/logic/app_settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "settings_fixture.h"
#include "support/widget_test_util.h"

namespace pos::settings {
namespace {

using test::SettingsTest;

// Checks how settings text travels both ways between the stored rows, the page's choices and a
// save. The table tests push raw text through the conversion functions and compare the resulting
// key, label or number text. The fixture tests hand one filled form, a settings cache and a timer
// callback to save_app_settings, then read the rows back to see what was written, and in which
// order the caches and the timer followed. The translator's language is shared state, so a test
// that changes it sets it back to ar at its end.
QString u(const char* s) { return QString::fromUtf8(s); }

TEST(AppSettingsShown, StoredValuesShowAsTheirChoiceOrTheDefaultChoice) {
  // Each row pairs a conversion with the list of choices it must land in, so one loop serves four
  // settings.
  struct Case {
    QString (*stored)(const QString&);
    std::vector<Choice> (*choices)();
    const char* value;
    const char* label_key;
  } cases[] = {
      {&stored_time_format, &time_format_choices, "24h", "time_24h"},
      {&stored_time_format, &time_format_choices, "12h", "time_12h"},
      {&stored_time_format, &time_format_choices, "", "time_12h"},
      {&stored_time_format, &time_format_choices, " 24h", "time_12h"},
      {&stored_time_format, &time_format_choices, "24H", "time_12h"},
      {&stored_currency, &currency_choices, "dt", "dt"},
      {&stored_currency, &currency_choices, "", "da"},
      {&stored_currency, &currency_choices, "DT", "da"},
      {&stored_currency, &currency_choices, "euro", "da"},
      {&stored_decimal_places, &decimal_place_choices, "0", "decimal_0"},
      {&stored_decimal_places, &decimal_place_choices, "3", "decimal_3"},
      {&stored_decimal_places, &decimal_place_choices, "4", "decimal_2"},
      {&stored_decimal_places, &decimal_place_choices, "2.0", "decimal_2"},
      {&stored_decimal_places, &decimal_place_choices, " 1", "decimal_2"},
      {&stored_decimal_places, &decimal_place_choices, "", "decimal_2"},
      {&stored_debt_interval, &debt_interval_choices, "480", "debt_notif_interval_8hours"},
      {&stored_debt_interval, &debt_interval_choices, "1440", "debt_notif_interval_1day"},
      {&stored_debt_interval, &debt_interval_choices, "", "debt_notif_interval_1hour"},
      {&stored_debt_interval, &debt_interval_choices, "15", "debt_notif_interval_1hour"},
      {&stored_debt_interval, &debt_interval_choices, "abc", "debt_notif_interval_1hour"},
  };
  for (const auto& c : cases) {
    // The page chooses the item keyed by the value read back.
    const QString key = c.stored(u(c.value));
    QString shown;
    // The label stays empty when no choice carries the key, so a conversion that returns a key
    // missing from its own list fails here. For "4" the conversion gives "2", and the choice keyed
    // "2" carries the label of decimal_2.
    for (const Choice& choice : c.choices())
      if (choice.key == key) shown = choice.label;
    EXPECT_EQ(shown, _(u(c.label_key))) << c.value << " -> " << c.label_key;
  }
  // Only the empty value gets a default here; other text passes through as it is, lower case and
  // dots included.
  EXPECT_EQ(shown_date_format(""), "DD/MM/YYYY");
  EXPECT_EQ(shown_date_format("dd.mm.yy"), "dd.mm.yy");
  // The threshold reads as an amount in an entry, however the save stored it.
  for (const char* stored : {"", "2295000", "2295000.0"})
    EXPECT_EQ(shown_zakat_nisab(u(stored)), "2295000.00") << stored;
  // A number is filled up to two decimals, so 2500.5 becomes 2500.50, while text that is no number
  // comes back untouched.
  EXPECT_EQ(shown_zakat_nisab("2500.5"), "2500.50");
  EXPECT_EQ(shown_zakat_nisab("about 2M"), "about 2M");
}

TEST(AppSettingsShown, SwitchesAndLanguageReadOnlyTheirExactValues) {
  // The two switches lean opposite ways: dark mode is on for exactly "dark", notifications are off
  // for exactly "0". An empty value therefore means light mode with notifications on, and "00"
  // counts as on because the text is compared, not its number.
  EXPECT_TRUE(dark_mode_on("dark"));
  for (const char* off : {"light", "", "Dark", " dark"}) EXPECT_FALSE(dark_mode_on(u(off))) << off;
  EXPECT_FALSE(debt_notifications_on("0"));
  for (const char* on : {"1", "", "yes", "00"}) EXPECT_TRUE(debt_notifications_on(u(on))) << on;
  EXPECT_EQ(language_choice(""), "ar");
  EXPECT_EQ(language_choice("fr"), "fr");
  // The seeded row matches no option, and a save writes it back unchanged.
  EXPECT_EQ(language_choice(u("العربية")), u("العربية"));
}

TEST(AppSettingsShown, TheDateExampleIsAlwaysDayFirstInTheInterfaceLanguage) {
  const struct {
    const char* lang;
    const char* expected;
  } cases[] = {
      {"ar", "(مثال: 05/03/2026)"}, {"en", "(e.g. 05/03/2026)"}, {"fr", "(ex. : 05/03/2026)"}};
  for (const auto& c : cases) {
    translator().set_language(c.lang);
    // The language must be set before the call, since the words around the date come from the
    // translator. The fifth of March tells the orders apart: day first gives 05/03, month first
    // would give 03/05.
    EXPECT_EQ(date_example(QDate(2026, 3, 5)), u(c.expected)) << c.lang;
  }
  translator().set_language("ar");
}

TEST(AppSettingsStored, ChosenKeysStoreThemselvesAndAnythingElseTheFallback) {
  struct Case {
    QString (*stored)(const QString&);
    QString key;
    const char* expected;
  } cases[] = {
      {&stored_time_format, "24h", "24h"},
      {&stored_time_format, "12h", "12h"},
      {&stored_time_format, "24h ", "12h"},
      {&stored_time_format, "", "12h"},
      {&stored_currency, "dl", "dl"},
      {&stored_currency, "datl", "datl"},
      {&stored_currency, "Euro", "da"},
      {&stored_decimal_places, "0", "0"},
      {&stored_decimal_places, "1", "1"},
      {&stored_decimal_places, "2", "2"},
      {&stored_decimal_places, "3", "3"},
      {&stored_decimal_places, "4", "2"},
      {&stored_debt_interval, "10", "10"},
      {&stored_debt_interval, "1440", "1440"},
      {&stored_debt_interval, "every week", "60"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.stored(c.key), u(c.expected)) << c.key.toStdString();
  // What a choice shows stores nothing of its own, in any language.
  for (const char* lang : {"ar", "en", "fr"}) {
    translator().set_language(lang);
    // These labels belong to keys other than the fallback (24h against 12h, 0 against 2, 10
    // against 60), so a label taken for a key would show up as a different result.
    EXPECT_EQ(stored_time_format(_("time_24h")), "12h") << lang;
    EXPECT_EQ(stored_decimal_places(_("decimal_0")), "2") << lang;
    EXPECT_EQ(stored_debt_interval(_("debt_notif_interval_10min")), "60") << lang;
  }
  translator().set_language("ar");
}

TEST(AppSettingsStored, TheZakatThresholdIsStoredAsNumberTextOrRefused) {
  // An empty expected value means the text is refused. Accepted text is trimmed, read as a number
  // and written with at least one decimal, so " 2500 " becomes "2500.0" and Arabic-Indic digits
  // give the same. A comma is refused, both between thousands and as a decimal mark.
  struct Case {
    const char* typed;
    std::optional<const char*> expected;
  } cases[] = {
      {" 2500 ", "2500.0"},        {"-5", "-5.0"},         {"0", "0.0"},
      {"2295000", "2295000.0"},    {"1500.25", "1500.25"}, {"٢٥٠٠", "2500.0"},
      {"", std::nullopt},          {"abc", std::nullopt},  {"2,295,000", std::nullopt},
      {"2295000,5", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = stored_zakat_nisab(u(c.typed));
    if (c.expected) {
      // Comparing the optional with a plain string also fails when it is empty, so a wrongly
      // refused number needs no check of its own.
      EXPECT_EQ(got, u(*c.expected)) << c.typed;
    } else {
      EXPECT_FALSE(got) << c.typed;
    }
  }
}

class AppSettingsSaveTest : public SettingsTest {
 protected:
  // A form that saves without complaint; tests spoil one field at a time. Its threshold has spaces
  // around it, so the stored "2500.0" proves that the save converts the text instead of copying
  // it.
  static AppSettingsForm form() {
    AppSettingsForm f;
    f.date_format = "YYYY-MM-DD";
    f.time_format = "12h";
    f.currency = "dt";
    f.language = "en";
    f.decimal_places = "3";
    f.zakat_nisab = " 2500 ";
    f.debt_notifications = false;
    f.debt_interval = "480";
    return f;
  }
  // The order matters: all_stored returns values by position, and the expected list of the first
  // save test follows the same order. A key added here needs its value at the same place there.
  static constexpr const char* kKeys[] = {"date_format",
                                          "time_format",
                                          "currency",
                                          "language",
                                          "decimal_places",
                                          "zakat_nisab",
                                          "debt_notifications_enabled",
                                          "debt_notification_interval"};
  // Takes a snapshot of all eight rows, so that before and after can be compared as a whole.
  static std::vector<std::optional<QString>> all_stored() {
    std::vector<std::optional<QString>> out;
    for (const char* k : kKeys) out.push_back(stored(k));
    return out;
  }
};

TEST_F(AppSettingsSaveTest, SavesTheEightKeysThenClearsTheAmountCachesAndRestartsTheTimer) {
  SettingsPageCache cache;
  cache.load();
  // Clearing the cache and reading it once fills it with the old 2. Without that read, the 3
  // expected after the save could come from a first read and would prove nothing about the
  // clearing.
  invalidate_decimal_places_cache();
  ASSERT_EQ(get_decimal_places(), 2);
  std::vector<std::optional<QString>> seen_by_timer;
  // The callback reads the rows at the moment it is called, which records what a restarted timer
  // would find.
  const auto result = save_app_settings(cache, form(), [&] { seen_by_timer = all_stored(); });
  ASSERT_EQ(result.status, AppSaveResult::Status::Saved) << result.error.toStdString();
  const std::vector<std::optional<QString>> expected = {"YYYY-MM-DD", "12h",    "dt", "en",
                                                        "3",          "2500.0", "0",  "480"};
  EXPECT_EQ(all_stored(), expected);
  // The timer restarts only after the commit: it already finds the new values.
  EXPECT_EQ(seen_by_timer, expected);
  EXPECT_EQ(get_decimal_places(), 3);
  // The page cache was loaded before the save, so the new value here shows that the save also
  // brought that cache up to date.
  EXPECT_EQ(cache.get_setting("zakat_nisab"), "2500.0");
}

TEST_F(AppSettingsSaveTest, ATimerThatFailsDoesNotUndoTheSave) {
  SettingsPageCache cache;
  // The exception must stop inside save_app_settings: the rows are already committed, and the
  // caller still gets Saved.
  const auto result =
      save_app_settings(cache, form(), [] { throw std::runtime_error("timer gone"); });
  EXPECT_EQ(result.status, AppSaveResult::Status::Saved);
  EXPECT_EQ(stored("currency"), "dt");
}

TEST_F(AppSettingsSaveTest, AFailingWriteLeavesAllEightKeysAsTheyWere) {
  SettingsPageCache cache;
  cache.load();
  invalidate_decimal_places_cache();
  ASSERT_EQ(get_decimal_places(), 2);
  const auto before = all_stored();
  // Only one of the eight writes is made to fail. The other seven keys keeping their old values
  // shows that the save is all or nothing.
  make_writes_fail("zakat_nisab");
  bool timer_ran = false;
  const auto result = save_app_settings(cache, form(), [&] { timer_ran = true; });
  EXPECT_EQ(result.status, AppSaveResult::Status::Failed);
  EXPECT_TRUE(result.error.contains("disk is full")) << result.error.toStdString();
  EXPECT_EQ(all_stored(), before);
  // The form asked for dt, so da shows that the page cache did not run ahead of the database.
  EXPECT_EQ(cache.get_setting("currency"), "da");
  EXPECT_FALSE(timer_ran);
  // Changes the row behind the cache's back. A cleared cache would now read 0, a kept one still
  // answers 2.
  store("decimal_places", "0");
  // The decimals cache was not cleared: it still holds what it read before.
  EXPECT_EQ(get_decimal_places(), 2);
}

TEST_F(AppSettingsSaveTest, AThresholdThatIsNotANumberWritesNothing) {
  SettingsPageCache cache;
  const auto before = all_stored();
  for (const char* typed : {"", "abc", "2,295,000"}) {
    // A fresh form each round leaves the threshold as the only bad field, so the refusal can have
    // no other cause.
    auto f = form();
    f.zakat_nisab = typed;
    bool timer_ran = false;
    EXPECT_EQ(save_app_settings(cache, f, [&] { timer_ran = true; }).status,
              AppSaveResult::Status::InvalidZakat)
        << typed;
    EXPECT_FALSE(timer_ran);
  }
  // The seven valid fields are not written either: the threshold is checked before anything is
  // stored.
  EXPECT_EQ(all_stored(), before);
}

}  // namespace
}  // namespace pos::settings
