#pragma once
// The add-ons sub-tab: a row of buttons, one per page of an optional feature that is on, over
// an inner area showing the chosen page. Each build of the sub-tab is one of these, with its own
// row, inner area and buttons; the window remembers the page chosen last.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "settings/settings_pages.h"

class QPushButton;
class QVBoxLayout;

namespace pos::settings_ui {

class SettingsTab;

class AddonsPage : public QWidget {
  Q_OBJECT

 public:
  // Builds the row and shows the remembered page (else the first offered); with nothing
  // offered, a notice. A builder's error passes on to the caller.
  AddonsPage(SettingsTab& tab, QWidget* parent);

  // Shows the page of `key` in the inner area, built anew; the window's content_frame points
  // at the inner area during the build and back at the content area afterwards, also when the
  // builder throws (the error then passes on).
  void switch_addon(const QString& key) { _switch_addon(key); }

  QPushButton* button(const QString& key) const { return addon_buttons_.value(key); }
  QStringList keys() const;
  // The page in the inner area, or nullptr.
  QWidget* shown_page() const { return shown_; }
  QWidget* inner_content() const { return inner_content_; }

 private:
  void _switch_addon(const QString& key);
  void paint_buttons(const QString& active);

  SettingsTab& tab_;
  QWidget* nav_row_ = nullptr;
  QWidget* inner_content_ = nullptr;
  QVBoxLayout* inner_layout_ = nullptr;
  QHash<QString, QPushButton*> addon_buttons_;
  QStringList keys_;
  QPointer<QWidget> shown_;
};

// The builders of the add-on pages; each builds its page into `content` and returns it.
QWidget* show_cloud_sync_tab(SettingsTab& tab, QWidget* content);
QWidget* show_special_products_tab(SettingsTab& tab, QWidget* content);
QWidget* show_flexy_tab(SettingsTab& tab, QWidget* content);
QWidget* show_restaurant_tables_tab(SettingsTab& tab, QWidget* content);
QWidget* show_car_parts_catalog_tab(SettingsTab& tab, QWidget* content);

// Test seam: the builder used for an add-on page key instead of its own (nullptr: its own).
void set_addon_builder_for_tests(const QString& key, PageBuilder builder);

}  // namespace pos::settings_ui
