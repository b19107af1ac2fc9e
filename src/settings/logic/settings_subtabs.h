#pragma once
// The sub-tabs of the settings window, in bar order, and which of them the bar offers.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace pos::settings {

struct Subtab {
  const char* key;
  const char* label_key;  // translation key of the button
};

inline constexpr std::array<Subtab, 8> SETTINGS_SUBTABS = {{
    {"app", "app_settings"},
    {"store", "store_settings"},
    {"invoice", "invoice_settings"},
    {"barcode", "barcode_settings"},
    {"addons", "addons_nav"},
    {"fields", "field_visibility_nav"},
    {"backup", "backup_settings"},
    {"about", "about"},
}};

// The features that have a page on the add-ons sub-tab, in the order they are asked.
inline constexpr std::array<const char*, 4> ADDON_FEATURES = {
    "cloud_sync", "flexy", "restaurant_tables", "car_parts_catalog"};

// The pages of the add-ons sub-tab, in the order of its button row; "cloud" and "special" both
// follow the one feature "cloud_sync".
struct AddonPage {
  const char* key;
  const char* feature;
  const char* label_key;  // translation key of the button
};
inline constexpr std::array<AddonPage, 5> ADDON_PAGES = {{
    {"cloud", "cloud_sync", "cloud_sync_nav"},
    {"special", "cloud_sync", "special_products_nav"},
    {"flexy", "flexy", "flexy_settings_nav"},
    {"restaurant_tables", "restaurant_tables", "restaurant_tables_nav"},
    {"car_parts_catalog", "car_parts_catalog", "car_parts_catalog_nav"},
}};
// The keys of the add-on pages offered now, each feature asked once, in row order.
QStringList offered_addon_pages(const std::function<bool(const QString&)>& is_feature_enabled);
// The page to show: the remembered one while it is offered, else the first offered, else none.
std::optional<QString> addon_page_to_show(const std::optional<QString>& remembered,
                                          const QStringList& offered);
// The label key of an add-on page; empty for a key outside the table.
QString addon_label_key(const QString& key);

// The bar's sub-tab keys: every sub-tab, "addons" only while one of the add-on features is on
// (asked in order, stopping at the first that is).
QStringList bar_subtab_keys(const std::function<bool(const QString&)>& is_feature_enabled);
// The label key of a sub-tab key; empty for a key outside the table.
QString subtab_label_key(const QString& key);

}  // namespace pos::settings
