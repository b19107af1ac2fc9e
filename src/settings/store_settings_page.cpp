/*
 * Assembles the store page from a header, the logo card, the identity card and the save button.
 * The button carries only the identity texts: save_store_settings takes them from the identity
 * card and passes them to the tab in one call. The logo does not wait for it, since the logo card
 * stores a picture as soon as it is chosen.
 */
#include "settings/store_settings_page.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

#include "core/translator.h"
#include "settings/settings_style.h"
#include "settings/settings_tab.h"
#include "settings/store_identity_card.h"
#include "settings/store_logo_card.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {

StoreSettingsPage::StoreSettingsPage(SettingsTab& tab, QWidget* parent)
    : QWidget(parent), tab_(tab) {
  setObjectName(QStringLiteral("store_settings_page"));
  auto* container = new QVBoxLayout(this);
  container->setContentsMargins(40, 20, 40, 20);
  container->setSpacing(0);

  auto* header = new QWidget(this);
  auto* header_row = side_row(tab.starts_left(), header);
  header_row->setContentsMargins(0, 0, 0, 15);
  header_row->setSpacing(8);
  auto* title = new TextLabel(_(QStringLiteral("store_data")), header);
  title->setObjectName(QStringLiteral("store_title_lbl"));
  title->setFont(cairo_font(20, true));
  ui_style::set_text_color(title, kTitleText);
  tab.register_scale(title, std::nullopt, std::nullopt, 20, true);
  auto* icon = new TextLabel(_(QStringLiteral("store_icon")), header);
  icon->setFont(cairo_font(20));
  tab.register_scale(icon, std::nullopt, std::nullopt, 20);
  header_row->addWidget(title);
  header_row->addWidget(icon);
  header_row->addStretch(1);
  // Added to the page's own layout and not to the scrolled body, so the title stays in view while
  // the cards scroll.
  container->addWidget(header);

  QVBoxLayout* body_layout = nullptr;
  // Fills in body_layout, which is null before this call; the cards and the button become children
  // of the scrolled widget, which owns them.
  QScrollArea* scroll = page_scroll(this, &body_layout);
  QWidget* body = scroll->widget();
  logo_card_ = new StoreLogoCard(tab, body);
  body_layout->addWidget(logo_card_);
  body_layout->addSpacing(20);
  identity_card_ = new StoreIdentityCard(tab, body);
  body_layout->addWidget(identity_card_);

  auto* save = new QPushButton(
      ui::caption(ic(QStringLiteral("💾 ") + _(QStringLiteral("save_store_data")))), body);
  save->setObjectName(QStringLiteral("save_store_btn"));
  save->setFont(cairo_font(14, true));
  save->setMinimumSize(220, 45);
  save->setAutoDefault(false);
  ui_style::style_button(save, kAccent, kAccentHover, ColorPair("#ffffff", "#ffffff"), 10);
  tab.register_scale(save, 45, std::nullopt, 14, true);
  connect(save, &QPushButton::clicked, this, &StoreSettingsPage::save_store_settings);
  body_layout->addSpacing(20);
  body_layout->addWidget(save, 0, Qt::AlignHCenter);
  body_layout->addSpacing(10);
  // Takes up the spare height, so the cards keep to the top of a tall window.
  body_layout->addStretch(1);
  container->addWidget(scroll, 1);
}

// An exception from update_settings is the sign of failure. Its text is placed inside the
// translated message, and the return keeps the success message from following the error.
void StoreSettingsPage::save_store_settings() {
  try {
    tab_.update_settings(identity_card_->values());
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("save_failed_error"), {QString::fromUtf8(e.what())}));
    return;
  }
  show_info(window(), _(QStringLiteral("success")), _(QStringLiteral("store_data_saved")));
}

}  // namespace pos::settings_ui
