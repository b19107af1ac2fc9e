/*
 * Adds one translated entry to the given menu, which owns the action.
 */
#include <QMenu>

#include "core/translator.h"

namespace pos::products {

void fill_units(QMenu* menu) {
  menu->addAction(_(QStringLiteral("piece")));
}

}  // namespace pos::products
