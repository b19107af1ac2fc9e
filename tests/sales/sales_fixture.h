#pragma once
// Set-up of the sales page tests: the data fixture, and message boxes recorded instead of
// shown (answered Yes or OK).

#include <QBoxLayout>
#include <QWidget>
#include <functional>
#include <vector>

#include "logic/sales_fixture.h"
#include "support/shown_boxes.h"

namespace pos::sales {
class SalesTab;
}

namespace pos::test {

// The sales page as the main window holds it: on a stack of pages, the last row of `layout`.
// `on_refresh` runs when the page asks the other pages to refresh.
sales::SalesTab* add_sales_page(QBoxLayout* layout, std::function<void()> on_refresh = [] {});
// Shows `window` and waits until it is the active one.
bool show_active(QWidget* window);

class SalesPageTest : public SalesTest {
 protected:
  ShownBoxes shown_;
  std::vector<ShownBox>& boxes = shown_.boxes;
};

}  // namespace pos::test
