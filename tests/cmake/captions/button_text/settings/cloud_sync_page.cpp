/*
 * Refreshes the page's label and register button from text keys.
 */
#include "settings/cloud_sync_page.h"

#include <QLabel>
#include <QPushButton>

#include "core/translator.h"

namespace pos::settings {

void CloudSyncPage::show_registration(bool registered) {
  status_label_->setText(_(QStringLiteral("store_registered")));
  // The flag picks only this key: true gives update_store_data, false register_new_store.
  register_btn_->setText(
      _(registered ? QStringLiteral("update_store_data") : QStringLiteral("register_new_store")));
}

}  // namespace pos::settings
