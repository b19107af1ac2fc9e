/*
 * Loads and saves the field switches and the product column count as one form. Stored texts become
 * booleans on loading and go back to "1" or "0" on saving, all in one write through
 * save_page_values. The key list drives the loading and the form's own pairs drive the saving, so
 * a key added to the list reaches both.
 */
#include "settings/logic/field_visibility.h"

namespace pos::settings {

QStringList field_visibility_keys() {
  return {QStringLiteral("field_visibility_special_price"),
          QStringLiteral("field_visibility_wholesale"),
          QStringLiteral("field_visibility_semi_wholesale"),
          QStringLiteral("field_visibility_expiry_date"),
          QStringLiteral("field_visibility_commercial_register"),
          QStringLiteral("field_visibility_tax_id"),
          QStringLiteral("field_visibility_statistical_id")};
}

QStringList product_column_choices() {
  return {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
          QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
}

FieldVisibilityForm field_visibility_form_from(const SettingReader& stored) {
  FieldVisibilityForm f;
  f.product_columns = stored(QStringLiteral("product_grid_columns"));
  if (f.product_columns.isEmpty()) f.product_columns = QStringLiteral("5");
  for (const QString& key : field_visibility_keys()) {
    const QString value = stored(key);
    // An empty value means shown; any stored text other than "1", even "true", means hidden.
    f.fields.emplace_back(key, value.isEmpty() || value == QLatin1String("1"));
  }
  return f;
}

std::vector<SettingValue> field_visibility_values(const FieldVisibilityForm& form) {
  std::vector<SettingValue> values;
  for (const auto& [key, shown] : form.fields) {
    values.push_back({key, shown ? QStringLiteral("1") : QStringLiteral("0")});
  }
  // Stored as the form holds it, without a check against product_column_choices.
  values.push_back({QStringLiteral("product_grid_columns"), form.product_columns});
  return values;
}

PageSaveResult save_field_visibility(SettingsPageCache& cache, const FieldVisibilityForm& form,
                                     const std::function<void()>& refresh_sales_grid) {
  PageSaveResult result = save_page_values(cache, field_visibility_values(form));
  if (!result.saved || !refresh_sales_grid) return result;
  try {
    // Reached only after a successful save, so a grid that reads the setting here finds the new
    // count.
    refresh_sales_grid();
  } catch (...) {
    // The sales page follows the stored count when it is next built.
  }
  return result;
}

}  // namespace pos::settings
