#pragma once
// The field-visibility page: the sales screen's product-card columns and the optional fields of
// the product, purchase and customer forms, saved together.

#include <QHash>
#include <QString>
#include <QWidget>

#include "settings/logic/field_visibility.h"

class QCheckBox;
class QComboBox;

namespace pos::settings_ui {

class SettingsTab;

class FieldVisibilityPage : public QWidget {
  Q_OBJECT

 public:
  FieldVisibilityPage(SettingsTab& tab, QWidget* parent);

  settings::FieldVisibilityForm form() const;
  // The eight keys in one transaction, then the live sales grid; success after the commit.
  void save_field_visibility_settings();

  QComboBox* columns_menu() const { return product_columns_var_; }
  QCheckBox* field_switch(const QString& key) const { return field_visibility_vars_.value(key); }

 private:
  QWidget* build_card(QWidget* parent, const settings::FieldVisibilityForm& shown);

  SettingsTab& tab_;
  bool from_left_;
  QComboBox* product_columns_var_ = nullptr;
  QHash<QString, QCheckBox*> field_visibility_vars_;
};

}  // namespace pos::settings_ui
