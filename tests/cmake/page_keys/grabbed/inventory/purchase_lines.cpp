/*
 * Grabs F5 on the window the row belongs to while it is constructed, and keeps the shortcut's id.
 */
#include "inventory/purchase_lines.h"

namespace pos::inventory {

PurchaseRow::PurchaseRow(QWidget* parent) : QFrame(parent) {
  save_key_ = window()->grabShortcut(QKeySequence(Qt::Key_F5));
}

}  // namespace pos::inventory
