/*
 * Shows a menu at the given point whose delete item carries the Delete key and runs
 * delete_selected.
 */
#include "products/products_list_tab.h"

namespace pos {

void ProductsListTab::show_row_menu(const QPoint& at) {
  auto* menu = new QMenu(this);
  menu->addAction(_(QStringLiteral("delete")), QKeySequence(Qt::Key_Delete), this,
                  [this] { delete_selected(); });
  // popup returns at once, so the menu has to be on the heap, with the page as its parent.
  menu->popup(at);
}

}  // namespace pos
