/*
 * Renames the tab at index 0; Qt ignores the call if there is none.
 */
#include <QTabWidget>

#include "core/translator.h"

namespace pos::suppliers {

void retranslate(QTabWidget* tab_view) {
  tab_view->setTabText(0, _(QStringLiteral("suppliers_tab_management")));
}

}  // namespace pos::suppliers
