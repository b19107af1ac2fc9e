/*
 * Builds a column of feature cards, two to a row, each with a status text and a button that
 * switches the feature on or off locally. The constructor registers a card's widgets in cards_,
 * then _refresh_plugin_card fills in what depends on the stored state. A click goes through
 * switch_plugin, which stores the new state, refreshes the card and finally calls the host's
 * refresh_ui. The button's "pos_paused" property carries the shown state from one refresh to the
 * next click.
 */
#include "settings/plugin_cards.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/plugins.h"
#include "core/translator.h"
#include "settings/settings_cards.h"
#include "settings/settings_tab.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {
namespace {

// The six features in display order, with their name and description keys.
struct PluginEntry {
  // Identifies the plugin in the stored state and in cards_, and completes the card's object name,
  // so it must be unique within the catalog.
  const char* key;
  const char* name_key;
  const char* desc_key;
};

constexpr PluginEntry kCatalog[] = {
    {"cloud_sync", "cloud_sync_nav", "plugins_cloud_sync_desc"},
    {"web_orders", "web_orders_nav", "plugins_web_orders_desc"},
    {"flexy", "flexy_settings_nav", "plugins_flexy_desc"},
    {"invoice_ocr", "invoice_ocr_nav", "plugins_invoice_ocr_desc"},
    {"restaurant_tables", "restaurant_tables_nav", "plugins_restaurant_tables_desc"},
    {"car_parts_catalog", "car_parts_catalog_nav", "plugins_car_parts_catalog_desc"},
};

}  // namespace

PluginCardsColumn::PluginCardsColumn(SettingsTab& tab, QWidget* parent)
    : QWidget(parent), tab_(tab) {
  setObjectName(QStringLiteral("plugins_column"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* title = new TextLabel(_(QStringLiteral("plugins_available_title")), this);
  title->setFont(cairo_font(20, true));
  ui_style::set_text_color(title, kTitleText);
  column->addSpacing(20);
  column->addWidget(title, 0, Qt::AlignHCenter);
  column->addSpacing(15);

  cards_.clear();
  QBoxLayout* row = nullptr;
  for (int i = 0; i < static_cast<int>(std::size(kCatalog)); ++i) {
    const PluginEntry& entry = kCatalog[i];
    // An even index opens a new row and an odd one joins it: the six entries fill three rows.
    // Index 0 is even, so row is set before its first use.
    if (i % 2 == 0) {
      auto* row_frame = new QWidget(this);
      row_frame->setObjectName(QStringLiteral("plugins_row"));
      row = side_row(tab.starts_left(), row_frame);
      row->setSpacing(12);
      column->addWidget(row_frame);
      column->addSpacing(16);
    }
    // The frame made above is local to its block, so the second card of a pair reaches it through
    // the row layout's parent.
    auto* row_frame = row->parentWidget();
    QFrame* card = settings_card(row_frame, QStringLiteral("plugin_card_") + entry.key);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(8, 12, 8, 12);
    layout->setSpacing(2);
    const QString name = _(QString::fromLatin1(entry.name_key));
    auto* name_lbl = new TextLabel(name, card);
    name_lbl->setObjectName(QStringLiteral("plugin_name"));
    name_lbl->setFont(cairo_font(15, true));
    ui_style::set_text_color(name_lbl, kTitleText);
    layout->addWidget(name_lbl, 0, Qt::AlignHCenter);
    auto* desc = new TextLabel(_(QString::fromLatin1(entry.desc_key)), card);
    desc->setFont(cairo_font(11));
    desc->setWordWrap(true);
    desc->setAlignment(Qt::AlignHCenter);
    desc->setMinimumWidth(170);
    ui_style::set_text_color(desc, ColorPair("#7f8c8d"));
    layout->addWidget(desc);
    layout->addSpacing(8);
    // The stretch takes up spare height, which keeps the status and button at the card's bottom
    // however short the description is.
    layout->addStretch(1);
    auto* status_lbl = new TextLabel(QString(), card);
    status_lbl->setObjectName(QStringLiteral("plugin_status"));
    status_lbl->setFont(cairo_font(12, true));
    layout->addWidget(status_lbl, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    auto* btn = new QPushButton(card);
    btn->setObjectName(QStringLiteral("plugin_button"));
    btn->setFont(cairo_font(12, true));
    btn->setMinimumWidth(160);
    // Inside a dialog, Qt makes push buttons auto-default, and Enter could then press one and
    // switch a feature.
    btn->setAutoDefault(false);
    layout->addWidget(btn, 0, Qt::AlignHCenter);
    row->addWidget(card, 1);

    const QString key = QString::fromLatin1(entry.key);
    // The entry must exist before the refresh below, which finds its widgets through cards_ and
    // returns without effect for an unknown key. Until then the status and button have no text.
    cards_.insert(key, {card, status_lbl, btn, name});
    // The key is captured by value because the handler runs long after this loop's variables are
    // gone.
    connect(btn, &QPushButton::clicked, this, [this, key] {
      // The action follows the state shown when the card was last refreshed.
      if (button(key) && button(key)->property("pos_paused").toBool()) {
        _activate_plugin_locally(key);
      } else {
        _deactivate_plugin_locally(key);
      }
    });
    _refresh_plugin_card(key);
  }
  column->addStretch(1);
}

void PluginCardsColumn::_refresh_plugin_card(const QString& plugin_key) {
  const auto it = cards_.constFind(plugin_key);
  if (it == cards_.constEnd() || !it->status_lbl || !it->btn) return;
  // The stored list is read again on each refresh, so the card shows what was really saved, not
  // what the click asked for.
  const bool paused = get_locally_disabled_plugins().contains(plugin_key);
  it->status_lbl->setText(_(paused ? QStringLiteral("plugins_status_paused")
                                   : QStringLiteral("plugins_status_enabled")));
  ui_style::set_text_color(it->status_lbl, ColorPair(paused ? "#e67e22" : "#27ae60"));
  it->btn->setText(
      ui::caption(fix_arabic_bidi(_(paused ? QStringLiteral("plugins_activate_local_btn")
                                           : QStringLiteral("plugins_deactivate_btn")))));
  ui_style::style_button(it->btn, ColorPair(paused ? "#27ae60" : "#e74c3c"),
                         ColorPair(paused ? "#1e8449" : "#c0392b"), ColorPair("#ffffff", "#ffffff"),
                         6);
  // Must change together with the caption and colours above: the click handler reads this property
  // to choose the action, so a stale value would make the button do the opposite of its caption.
  it->btn->setProperty("pos_paused", paused);
}

void PluginCardsColumn::_deactivate_plugin_locally(const QString& plugin_key) {
  switch_plugin(plugin_key, false);
}

void PluginCardsColumn::_activate_plugin_locally(const QString& plugin_key) {
  switch_plugin(plugin_key, true);
}

// Storing comes first because both later steps depend on it: the card rereads the stored list, and
// the host is told to refresh only after a successful save.
void PluginCardsColumn::switch_plugin(const QString& plugin_key, bool enabled) {
  try {
    set_plugin_local_state(plugin_key, enabled);
  } catch (const std::exception& e) {
    // Nothing was stored: the card and the main window stay as they are.
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("save_failed_error"), {QString::fromUtf8(e.what())}));
    return;
  }
  _refresh_plugin_card(plugin_key);
  _apply_plugin_state_live();
}

void PluginCardsColumn::_apply_plugin_state_live() {
  // The callback is optional; when it is empty, the switch is stored and shown on the card without
  // a live refresh. If it throws, the error is only reported: the stored state is not rolled back
  // and the card keeps its new look.
  if (const auto& refresh = tab_.host().refresh_ui) {
    try {
      refresh();
    } catch (const std::exception& e) {
      show_error(nullptr, _(QStringLiteral("error")),
                 _(QStringLiteral("settings_refresh_failed"), {QString::fromUtf8(e.what())}));
    }
  }
}

}  // namespace pos::settings_ui
