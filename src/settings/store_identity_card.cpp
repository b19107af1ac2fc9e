/*
 * Draws one labelled entry for each item of settings::STORE_FIELDS, filled from the stored
 * settings, and hands the typed texts back on request. The constructor files every entry in
 * entries_ under its settings key, and values() walks the same table and finds the entries by the
 * same key, so that table alone decides what is shown and what is returned. Nothing is written to
 * the settings here; that is left to the caller of values().
 */
#include "settings/store_identity_card.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/translator.h"
#include "settings/logic/store_identity.h"
#include "settings/settings_style.h"
#include "settings/settings_tab.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {

StoreIdentityCard::StoreIdentityCard(SettingsTab& tab, QWidget* parent)
    : QFrame(parent), tab_(tab) {
  this->setObjectName(QStringLiteral("form_card"));
  ui_style::style_panel(this, ColorPair("#ffffff", "#242424"), 16, ColorPair("#e5e5e5", "#333333"),
                        1);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(25, 25, 25, 25);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  int index = 0;
  for (const auto& field : settings::STORE_FIELDS) {
    // The running index counts fields in table order; store_field_cell turns it and the reading
    // direction into a grid cell, so reordering the table rearranges the card.
    const auto cell = settings::store_field_cell(index++, tab.is_ltr());
    const QString label =
        ic(QString::fromUtf8(field.symbol)) + QLatin1Char(' ') +
        settings::without_trailing_colons(_(QString::fromLatin1(field.label_key)));
    const QString key = QString::fromLatin1(field.setting_key);
    entries_.insert(key,
                    create_modern_field(grid, label, tab.get_setting(key), cell.row, cell.column));
  }
}

// Builds one label above one entry and returns the entry. The cell widget owns both and the card
// owns the cell, so the pointer kept in entries_ is borrowed and must not be deleted.
QLineEdit* StoreIdentityCard::create_modern_field(QGridLayout* grid, const QString& label_text,
                                                  const QString& default_val, int grid_row,
                                                  int grid_col) {
  const bool ltr = tab_.is_ltr();
  auto* cell = new QWidget(this);
  auto* cell_layout = new QVBoxLayout(cell);
  cell_layout->setContentsMargins(10, 10, 10, 10);
  cell_layout->setSpacing(4);
  auto* label = new TextLabel(label_text, cell);
  label->setFont(cairo_font(12));
  label->setAlignment((ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  ui_style::set_text_color(label, ColorPair("#5a6268", "#9aa0a6"));
  tab_.register_scale(label, std::nullopt, std::nullopt, 12);
  cell_layout->addWidget(label);
  auto* entry = new QLineEdit(default_val, cell);
  entry->setFont(cairo_font(13));
  entry->setAlignment((ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  set_themed_style(entry,
                   QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; "
                                  "border-radius: 8px; padding: 0 8px; }"),
                   {ColorPair("#f8f9fa", "#1e1e1e"), ColorPair("#e0e0e0", "#3a3a3a")});
  ui_style::hold_height(entry, 38);
  apply_text_direction(entry);
  tab_.register_scale(entry, 38, std::nullopt, 13);
  cell_layout->addWidget(entry);
  grid->addWidget(cell, grid_row, grid_col);
  return entry;
}

std::vector<settings::SettingValue> StoreIdentityCard::values() const {
  std::vector<settings::SettingValue> out;
  for (const auto& field : settings::STORE_FIELDS) {
    const QString key = QString::fromLatin1(field.setting_key);
    // The lookup is used without a null test because the constructor inserted an entry for every
    // key of this table.
    out.push_back({key, entries_.value(key)->text()});
  }
  return out;
}

}  // namespace pos::settings_ui
