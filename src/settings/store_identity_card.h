#pragma once
// The store page's identity card: name, contacts and official identifiers in a two-column
// grid, the first of each pair at the reading start.

#include <QFrame>
#include <QHash>
#include <QString>
#include <vector>

#include "settings/logic/settings_cache.h"

class QGridLayout;
class QLineEdit;

namespace pos::settings_ui {

class SettingsTab;

class StoreIdentityCard : public QFrame {
  Q_OBJECT

 public:
  StoreIdentityCard(SettingsTab& tab, QWidget* parent);

  // The eight texts exactly as typed, in field order.
  std::vector<settings::SettingValue> values() const;
  // The entry of a settings key, or nullptr.
  QLineEdit* entry(const QString& setting_key) const { return entries_.value(setting_key); }

 private:
  QLineEdit* create_modern_field(QGridLayout* grid, const QString& label_text,
                                 const QString& default_val, int grid_row, int grid_col);

  SettingsTab& tab_;
  QHash<QString, QLineEdit*> entries_;
};

}  // namespace pos::settings_ui
