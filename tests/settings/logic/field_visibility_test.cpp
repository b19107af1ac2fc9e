// The field-visibility page's settings: what the switches and the menu show, and the save with
// its live refresh of the sales grid.
#include "settings/logic/field_visibility.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "settings_fixture.h"

namespace pos::settings {
namespace {

using test::SettingsTest;

// Follows the page both ways: stored rows become a form through a lookup function, and a form goes
// back through save_field_visibility with a callback that stands for the refresh. The save tests
// use that callback to see whether the refresh ran and what the database held by then.
TEST_F(SettingsTest, SwitchesShowOnlyForOneOrEmptyAndTheMenuShowsFiveWhenEmpty) {
  store("field_visibility_wholesale", "0");
  // Text other than "1" switches a field off, but the empty row and the removed one below both
  // count as on.
  store("field_visibility_tax_id", "yes");
  store("field_visibility_expiry_date", "");
  remove("field_visibility_statistical_id");
  store("product_grid_columns", "");
  SettingsPageCache cache;
  const auto form =
      field_visibility_form_from([&cache](const QString& key) { return cache.get_setting(key); });
  EXPECT_EQ(form.product_columns, "5");
  ASSERT_EQ(form.fields.size(), 7u);
  QStringList keys;
  for (const auto& [key, on] : form.fields) {
    keys << key;
    const bool off = key == "field_visibility_wholesale" || key == "field_visibility_tax_id";
    EXPECT_EQ(on, !off) << key.toStdString();
  }
  // The fields must also come in the order of the key list.
  EXPECT_EQ(keys, field_visibility_keys());
}

TEST_F(SettingsTest, FieldSaveWritesTheEightKeysThenRefreshesTheSalesGrid) {
  SettingsPageCache cache;
  FieldVisibilityForm form;
  form.product_columns = "12";  // written back unchanged; the sales page clamps it
  for (const QString& key : field_visibility_keys())
    form.fields.emplace_back(key, key != "field_visibility_special_price");
  // Stays empty if the refresh is not called, so the comparison below also proves the call.
  std::optional<QString> seen_by_refresh;
  const auto result =
      save_field_visibility(cache, form, [&] { seen_by_refresh = stored("product_grid_columns"); });
  EXPECT_TRUE(result.saved);
  // The sales page reads the count from the database: it is committed before the refresh.
  EXPECT_EQ(seen_by_refresh, "12");
  EXPECT_EQ(stored("field_visibility_special_price"), "0");
  // Skips the first key, which is the special price, the one field switched off in this form.
  for (const QString& key : field_visibility_keys().mid(1)) EXPECT_EQ(stored(key), "1");
}

TEST_F(SettingsTest, ARefreshThatFailsLeavesTheSaveDone) {
  SettingsPageCache cache;
  FieldVisibilityForm form{"7", {{"field_visibility_tax_id", false}}};
  const auto result =
      save_field_visibility(cache, form, [] { throw std::runtime_error("page gone"); });
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(stored("product_grid_columns"), "7");
  // An empty callback is allowed and simply means there is no page to refresh.
  EXPECT_TRUE(save_field_visibility(cache, form, {}).saved);
}

TEST_F(SettingsTest, AFailedFieldSaveStoresNothingAndRefreshesNothing) {
  SettingsPageCache cache;
  // Only the column count fails to write; the tax id asked for as off must still read "1"
  // afterwards.
  make_writes_fail("product_grid_columns");
  bool refreshed = false;
  FieldVisibilityForm form{"7", {{"field_visibility_tax_id", false}}};
  const auto result = save_field_visibility(cache, form, [&] { refreshed = true; });
  EXPECT_FALSE(result.saved);
  EXPECT_FALSE(refreshed);
  EXPECT_EQ(stored("field_visibility_tax_id"), "1");
}

}  // namespace
}  // namespace pos::settings
