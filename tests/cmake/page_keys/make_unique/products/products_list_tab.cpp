#include "products/products_list_tab.h"

#include <memory>

namespace pos {

void ProductsListTab::bind_keys() {
  // Owned by the page, but made past the one binding: it fires under an open dialog.
  refresh_key_ = std::make_unique<QShortcut>(QKeySequence(Qt::Key_F5), this);
}

}  // namespace pos
