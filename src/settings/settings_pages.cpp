#include "settings/settings_pages.h"

#include <utility>

#include "settings/about_page.h"
#include "settings/addons_page.h"
#include "settings/app_settings_page.h"
#include "settings/backup_page.h"
#include "settings/barcode_settings_page.h"
#include "settings/field_visibility_page.h"
#include "settings/print_settings_page.h"
#include "settings/store_settings_page.h"

namespace pos::settings_ui {
namespace {

// Sub-tab key -> builder, in bar order.
constexpr std::pair<const char*, PageBuilder> kBuilders[] = {
    {"app", &show_app_tab},         {"store", &show_store_tab},
    {"invoice", &show_invoice_tab}, {"barcode", &show_barcode_tab},
    {"addons", &show_addons_tab},   {"fields", &show_field_visibility_tab},
    {"backup", &show_backup_tab},   {"about", &show_about_tab},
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

QWidget* show_invoice_tab(SettingsTab& tab, QWidget* content) {
  return new PrintSettingsPage(tab, content);
}

QWidget* show_barcode_tab(SettingsTab& tab, QWidget* content) {
  return new BarcodeSettingsPage(tab, content);
}

QWidget* show_field_visibility_tab(SettingsTab& tab, QWidget* content) {
  return new FieldVisibilityPage(tab, content);
}

QWidget* show_backup_tab(SettingsTab& tab, QWidget* content) {
  return new BackupPage(tab, content);
}

QWidget* show_about_tab(SettingsTab& tab, QWidget* content) { return new AboutPage(tab, content); }

QWidget* show_addons_tab(SettingsTab& tab, QWidget* content) {
  return new AddonsPage(tab, content);
}

}  // namespace pos::settings_ui
