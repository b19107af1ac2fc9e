/*
 * Puts a sales page on a new page stack, and activates test windows.
 */
#include <QStackedWidget>
#include <QTest>
#include <utility>

#include "sales/sales_tab.h"
#include "sales_fixture.h"
#include "ui/modal_window.h"

namespace pos::test {

sales::SalesTab* add_sales_page(QBoxLayout* layout, std::function<void()> on_refresh) {
  auto* pages = new QStackedWidget(layout->parentWidget());
  layout->addWidget(pages);
  auto* tab = new sales::SalesTab(pages, std::move(on_refresh), std::nullopt);
  pages->addWidget(tab);
  // The stack owns the tab; callers must not delete it.
  return tab;
}

bool show_active(QWidget* window) {
  window->show();
  window->activateWindow();
  // Activation arrives through the event loop; false means the wait timed out.
  return QTest::qWaitForWindowActive(window);
}

}  // namespace pos::test
