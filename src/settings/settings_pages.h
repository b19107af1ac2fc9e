#pragma once
// Which page each sub-tab builds. A sub-tab's page is one builder in this table; a sub-tab
// without one leaves the content area empty.

#include <QString>

class QWidget;

namespace pos::settings_ui {

class SettingsTab;

// Builds the page into `content` (the window's content area) and returns it.
using PageBuilder = QWidget* (*)(SettingsTab& tab, QWidget* content);

// nullptr for a key outside the sub-tab table or whose page is not part of this build.
PageBuilder page_builder(const QString& key);

QWidget* show_app_tab(SettingsTab& tab, QWidget* content);
QWidget* show_store_tab(SettingsTab& tab, QWidget* content);
QWidget* show_invoice_tab(SettingsTab& tab, QWidget* content);
QWidget* show_barcode_tab(SettingsTab& tab, QWidget* content);
QWidget* show_addons_tab(SettingsTab& tab, QWidget* content);
QWidget* show_field_visibility_tab(SettingsTab& tab, QWidget* content);
QWidget* show_backup_tab(SettingsTab& tab, QWidget* content);
QWidget* show_about_tab(SettingsTab& tab, QWidget* content);

}  // namespace pos::settings_ui
