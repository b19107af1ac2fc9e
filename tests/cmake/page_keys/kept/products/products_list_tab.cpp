#include "products/products_list_tab.h"

namespace pos {

// A menu's items without keys.
void ProductsListTab::show_unit_menu(const QPoint& at) {
  auto* menu = new QMenu(this);
  menu->addAction(_(QStringLiteral("piece")), this, [this] { set_unit(); });
  menu->popup(at);
}

}  // namespace pos
