// The settings window's page cache: what it reads, and that a write changes it only once
// committed.
#include "settings/logic/settings_cache.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "settings_fixture.h"
#include "support/widget_test_util.h"

namespace pos::settings {
namespace {

using test::SettingsTest;

class SettingsCacheTest : public SettingsTest {};

// No load() is called: the first get_setting() fills the cache, so the rows are prepared before
// it. An empty value, a NULL and a missing row all read as "", so a caller cannot tell them apart
// through the cache.
TEST_F(SettingsCacheTest, ReadsStoredValuesAndEmptyForWhatIsNotThere) {
  store("decimal_places", "0");
  store("store_email", "");
  store_null("store_tax_no");
  remove("zakat_nisab");
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"decimal_places", "0"},  // "0" is a value, not "missing"
      {"store_email", ""},     {"store_tax_no", ""},   {"zakat_nisab", ""},
      {"no_such_key", ""},     {"time_format", "24h"},
  };
  SettingsPageCache cache;
  for (const auto& c : cases)
    EXPECT_EQ(cache.get_setting(c.key), QString::fromUtf8(c.expected)) << c.key;
}

// The first write is read back from the cache as it stands, the second after a reload from the
// table. The count of 1 shows that the second write changed the row and did not add another.
TEST_F(SettingsCacheTest, AWriteCreatesTheRowAndReadsBackAtOnceAndAfterReload) {
  SettingsPageCache cache;
  cache.load();
  cache.update_setting("barcode_gap", "3");
  EXPECT_EQ(cache.get_setting("barcode_gap"), "3");
  EXPECT_EQ(stored("barcode_gap"), "3");
  cache.update_setting("barcode_gap", "4");
  cache.load();
  EXPECT_EQ(cache.get_setting("barcode_gap"), "4");
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM settings WHERE key='barcode_gap'").toInt(), 1);
}

// If a write marked the cache as loaded, it would hold "currency" alone and every other key would
// read as empty. It stays unloaded instead, and the first read loads the whole table, including
// the name stored in between.
TEST_F(SettingsCacheTest, AWriteWhileUnloadedKeepsItUnloadedAndTheNextReadSeesTheTable) {
  SettingsPageCache cache;
  cache.update_setting("currency", "dt");
  EXPECT_FALSE(cache.loaded());
  store("store_name", "Changed elsewhere");
  EXPECT_EQ(cache.get_setting("currency"), "dt");
  EXPECT_EQ(cache.get_setting("store_name"), "Changed elsewhere");
  EXPECT_TRUE(cache.loaded());
}

// A loaded cache is a snapshot: store() goes past it, so the seeded name stays visible until
// load() runs again.
TEST_F(SettingsCacheTest, ChangesMadeElsewhereShowOnlyAfterTheNextLoad) {
  SettingsPageCache cache;
  cache.load();
  store("store_name", "Other window");
  EXPECT_EQ(cache.get_setting("store_name"), QString::fromUtf8("متجر الأمل"));
  cache.load();
  EXPECT_EQ(cache.get_setting("store_name"), "Other window");
}

TEST_F(SettingsCacheTest, AFailingWriteOfSeveralKeysWritesNoneAndKeepsTheCache) {
  SettingsPageCache cache;
  cache.load();
  // "currency" is third of the four keys, so two writes come before the failure and have to be
  // undone. The cache may take over new values only after the commit, or it would show a date
  // format the table does not have.
  make_writes_fail("currency");
  EXPECT_THROW(cache.update_settings({{"date_format", "YYYY-MM-DD"},
                                      {"time_format", "12h"},
                                      {"currency", "dt"},
                                      {"language", "en"}}),
               db::DbError);
  EXPECT_EQ(stored("date_format"), "DD/MM/YYYY");
  EXPECT_EQ(stored("time_format"), "24h");
  EXPECT_EQ(cache.get_setting("date_format"), "DD/MM/YYYY");
  EXPECT_EQ(cache.get_setting("language"), QString::fromUtf8("العربية"));
}

TEST_F(SettingsCacheTest, AnUnreadableDatabaseReadsEmptyAndWritesRaise) {
  SettingsPageCache cache;
  auto conn = connect_db();
  conn.execute("DROP TABLE settings");
  // Committed, so that the missing table is also seen over other connections.
  conn.commit();
  // Reading does not throw here: the cache counts as loaded and is simply empty. Only a write
  // reports the error, and the refused "x" must not appear in the cache afterwards.
  cache.load();
  EXPECT_TRUE(cache.loaded());
  EXPECT_EQ(cache.get_setting("store_name"), "");
  EXPECT_THROW(cache.update_setting("store_name", "x"), db::DbError);
  EXPECT_EQ(cache.get_setting("store_name"), "");
}

}  // namespace
}  // namespace pos::settings
