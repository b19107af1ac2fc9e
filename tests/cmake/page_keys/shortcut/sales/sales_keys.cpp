#include "sales/sales_keys.h"

namespace pos::sales {

void SalesKeys::bind_global_shortcuts() {
  // The page's save key, straight on the window: it fires under an open dialog.
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), page_);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, [this] { checkout_->save_sale(); });
}

}  // namespace pos::sales
