#pragma once
// The field-visibility page's settings: the product-card columns of the sales screen and the
// seven optional fields of the product, purchase and customer forms.

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "settings/logic/print_settings.h"
#include "settings/logic/settings_cache.h"

namespace pos::settings {

// The seven switch keys, in the page's order; each is also its label's translation key.
QStringList field_visibility_keys();
// The column counts the menu offers, "3" to "8".
QStringList product_column_choices();

struct FieldVisibilityForm {
  QString product_columns;
  std::vector<std::pair<QString, bool>> fields;  // key, shown; in the page's order
};

// What the page shows: an empty column count shows "5"; a switch is on for "1" or empty.
FieldVisibilityForm field_visibility_form_from(const SettingReader& stored);
// The seven switches then the column count, as typed.
std::vector<SettingValue> field_visibility_values(const FieldVisibilityForm& form);
// Writes the eight keys in one transaction; after the commit `refresh_sales_grid` re-lays a
// sales page already built. Its failure is ignored: the values are stored.
PageSaveResult save_field_visibility(SettingsPageCache& cache, const FieldVisibilityForm& form,
                                     const std::function<void()>& refresh_sales_grid);

}  // namespace pos::settings
