#include "sales/sales_keys.h"

namespace pos::sales {

void SalesKeys::bind_global_shortcuts() {
  // Not a new QShortcut(...) of its own: the page's key goes through the one binding.
  global_shortcuts_.emplace_back(
      ui::bind_page_key(page_, QKeySequence(Qt::Key_F5), [this] { checkout_->save_sale(); }));
}

}  // namespace pos::sales
