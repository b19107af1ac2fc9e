#include "settings/settings_pages.h"

#include <utility>

#include "settings/app_settings_page.h"
#include "settings/store_settings_page.h"

namespace pos::settings_ui {
namespace {

// Sub-tab key -> builder, in bar order. The print, barcode-label, add-ons, field-visibility,
// backup and about pages join by filling their entry.
constexpr std::pair<const char*, PageBuilder> kBuilders[] = {
    {"app", &show_app_tab}, {"store", &show_store_tab}, {"invoice", nullptr}, {"barcode", nullptr},
    {"addons", nullptr},    {"fields", nullptr},        {"backup", nullptr},  {"about", nullptr},
};

}  // namespace

PageBuilder page_builder(const QString& key) {
  for (const auto& [k, builder] : kBuilders) {
    if (key == QLatin1String(k)) return builder;
  }
  return nullptr;
}

QWidget* show_app_tab(SettingsTab& tab, QWidget* content) {
  return new AppSettingsPage(tab, content);
}

QWidget* show_store_tab(SettingsTab& tab, QWidget* content) {
  return new StoreSettingsPage(tab, content);
}

}  // namespace pos::settings_ui
