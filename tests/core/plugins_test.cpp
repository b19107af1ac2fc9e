/*
 * Checks the local plugin switches, which are kept as one JSON array of switched-off keys in the
 * settings table. Each test first creates its own TempProgramDir, then changes the list through
 * set_plugin_local_state or writes the raw value with store_list, and compares the answers for
 * pages and for background work.
 */
#include "core/plugins.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// Writes the raw value past the switch functions, so malformed content can be planted. The replace
// works whether or not the row exists, and the commit makes the value visible to connections
// opened later.
void store_list(const QVariant& value) {
  auto conn = connect_db();
  conn.execute(
      "INSERT OR REPLACE INTO settings (key, value) VALUES ('locally_disabled_plugins', ?)",
      {value});
  conn.commit();
}

// Returns the stored text unparsed, so tests can check its exact form, including the space after a
// comma.
QString stored_list() {
  auto conn = connect_db();
  return conn.scalar("SELECT value FROM settings WHERE key='locally_disabled_plugins'").toString();
}

const char* const kFeatures[] = {"cloud_sync",  "web_orders",        "flexy",
                                 "invoice_ocr", "restaurant_tables", "car_parts_catalog"};

// Only switched-off keys are listed, so an unknown key counts as on.
TEST(PluginSwitches, EveryFeatureIsOnInANewDatabase) {
  test::TempProgramDir dir;
  EXPECT_EQ(stored_list(), "[]");
  EXPECT_TRUE(get_locally_disabled_plugins().isEmpty());
  for (const char* key : kFeatures) {
    EXPECT_TRUE(is_plugin_enabled(key)) << key;
    EXPECT_TRUE(is_plugin_enabled_for_background(key)) << key;
  }
  EXPECT_TRUE(is_plugin_enabled("some_future_feature"));
}

TEST(PluginSwitches, OffAndOnRoundTripStoresEachKeyOnce) {
  test::TempProgramDir dir;
  set_plugin_local_state("flexy", false);
  set_plugin_local_state("flexy", false);
  EXPECT_EQ(stored_list(), "[\"flexy\"]");
  EXPECT_FALSE(is_plugin_enabled("flexy"));
  EXPECT_FALSE(is_plugin_enabled_for_background("flexy"));
  EXPECT_TRUE(is_plugin_enabled("cloud_sync"));

  set_plugin_local_state("cloud_sync", false);
  EXPECT_EQ(stored_list(), "[\"flexy\", \"cloud_sync\"]");
  set_plugin_local_state("cloud_sync", true);
  EXPECT_EQ(get_locally_disabled_plugins(), QStringList{"flexy"});
  EXPECT_TRUE(is_plugin_enabled("cloud_sync"));

  // Switching on a key that is not listed rewrites the list unchanged.
  set_plugin_local_state("web_orders", true);
  EXPECT_EQ(stored_list(), "[\"flexy\"]");
  set_plugin_local_state("flexy", true);
  EXPECT_EQ(stored_list(), "[]");
}

TEST(PluginSwitches, KeysCompareExactly) {
  test::TempProgramDir dir;
  set_plugin_local_state("Flexy", false);
  EXPECT_TRUE(is_plugin_enabled("flexy"));
  EXPECT_FALSE(is_plugin_enabled("Flexy"));
}

// A value that can be read but is not a JSON array counts as an empty list, so background work
// stays on too. A failed read is treated differently in the next test.
TEST(PluginSwitches, UnusableStoredValuesListNothing) {
  test::TempProgramDir dir;
  const QVariant stored[] = {"flexy",          "[\"flexy\"", "",  QVariant(),
                             "{\"flexy\": 1}", "\"flexy\"",  "42"};
  for (const QVariant& value : stored) {
    store_list(value);
    EXPECT_TRUE(get_locally_disabled_plugins().isEmpty()) << value.toString().toStdString();
    EXPECT_TRUE(is_plugin_enabled("flexy"));
    EXPECT_TRUE(is_plugin_enabled_for_background("flexy"));
  }
  // Items that are not texts are passed over; the texts still count.
  store_list("[1, \"flexy\", null]");
  EXPECT_EQ(get_locally_disabled_plugins(), QStringList{"flexy"});
  // The next switch replaces a malformed value by a valid array.
  store_list("flexy");
  set_plugin_local_state("invoice_ocr", false);
  EXPECT_EQ(stored_list(), "[\"invoice_ocr\"]");
}

// When the read itself fails, the two queries part: pages stay available while background work
// stops. Changing a switch reports the failure by throwing.
TEST(PluginSwitches, UnreadableSettingKeepsPagesOnAndBackgroundOff) {
  test::TempProgramDir dir(false);  // no settings table: every read fails
  for (const char* key : kFeatures) {
    EXPECT_TRUE(is_plugin_enabled(key)) << key;
    EXPECT_FALSE(is_plugin_enabled_for_background(key)) << key;
  }
  EXPECT_THROW(set_plugin_local_state("flexy", false), db::DbError);
}

// Switching needs the row to exist already and does not create it. Reading without the row still
// answers that the plugin is on.
TEST(PluginSwitches, MissingRowFailsTheSwitchInsteadOfPretending) {
  test::TempProgramDir dir;
  {
    // The inner block ends this connection before the switch is tried.
    auto conn = connect_db();
    conn.execute("DELETE FROM settings WHERE key='locally_disabled_plugins'");
    conn.commit();
  }
  EXPECT_THROW(set_plugin_local_state("flexy", false), db::DbError);
  EXPECT_TRUE(is_plugin_enabled("flexy"));
}

}  // namespace
}  // namespace pos
