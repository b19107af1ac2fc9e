#include "sales/sales_keys.h"

namespace pos::sales {

void SalesKeys::bind_global_shortcuts() {
  QShortcut* save = ui::bind_page_key(page_, QKeySequence(Qt::Key_F5), [] {});
  // Straight on the shortcut's own signal, past the check for an open dialog.
  connect(save, &QShortcut::activated, this, [this] { checkout_->save_sale(); });
}

}  // namespace pos::sales
