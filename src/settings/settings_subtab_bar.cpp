#include "settings/settings_subtab_bar.h"

#include "core/translator.h"
#include "settings/logic/settings_subtabs.h"
#include "settings/settings_style.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {
namespace {

void paint_button(QPushButton* button, bool active) {
  paint_subtab(button, active, ColorPair("#ffffff", "#242424"));
}

}  // namespace

SubtabBar::SubtabBar(const QStringList& keys, bool from_left, QWidget* parent)
    : QWidget(parent), keys_(keys) {
  setObjectName(QStringLiteral("settings_nav"));
  auto* flow = new FlowRow(from_left, this, 10);
  for (const QString& key : keys_) {
    auto* button = new QPushButton(ui::caption(_(settings::subtab_label_key(key))), this);
    button->setObjectName(QStringLiteral("subtab_") + key);
    button->setFont(cairo_font(14));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    // 120 wide unless the label needs more; the bar wraps rather than cutting a label.
    button->setMinimumSize(120, 40);
    ui_style::hold_height(button, 40);
    paint_button(button, false);
    connect(button, &QPushButton::clicked, this, [this, key] { emit subtab_clicked(key); });
    flow->addWidget(button);
    buttons_.insert(key, button);
  }
}

void SubtabBar::set_active(const QString& key) {
  for (auto it = buttons_.begin(); it != buttons_.end(); ++it)
    paint_button(it.value(), it.key() == key);
}

}  // namespace pos::settings_ui
