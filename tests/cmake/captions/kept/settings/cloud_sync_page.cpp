/*
 * Refreshes the registration texts, then adds a price tab, a menu and two more controls. Each call
 * creates new child widgets and another tab, since nothing here reuses the earlier ones.
 */
#include "settings/cloud_sync_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "core/translator.h"
#include "ui/caption.h"

namespace pos::settings {

// Labels take their texts as they are; every button, tab and menu item through ui::caption.
void CloudSyncPage::show_registration(bool registered) {
  status_label_->setText(_(QStringLiteral("store_registered")));
  register_btn_->setText(ui::caption(
      _(registered ? QStringLiteral("update_store_data") : QStringLiteral("register_new_store"))));
  tabs_->addTab(new QWidget(this), ui::caption(_("pt_tab_prices")));
  // Index 0 is the first tab, which is the one just added only if tabs_ was empty.
  tabs_->setTabText(0, ui::caption(_("pt_tab_unit", {QStringLiteral("x")})));
  auto* menu = new QMenu(this);
  menu->addAction(ui::caption(_(QStringLiteral("piece"))));
  auto* box = new QCheckBox(ui::caption(_(QStringLiteral("enable_auto_sync"))), this);
  // A bare symbol, set without a key lookup or ui::caption.
  auto* close = new QPushButton(QStringLiteral("✕"), this);
  (void)box;
  (void)close;
}

}  // namespace pos::settings
