/*
 * Adds the prices page before the unit page, which fixes their tab order; the tab widget takes
 * ownership of both.
 */
#include <QTabWidget>

#include "core/translator.h"

namespace pos::products_editor {

void add_tabs(QTabWidget* tab_view, QWidget* prices, QWidget* unit) {
  tab_view->addTab(prices, _("pt_tab_prices"));
  tab_view->addTab(unit,
                   _("pt_tab_unit"));
}

}  // namespace pos::products_editor
