#pragma once
// Set-up of the sales page tests: the data fixture, and message boxes recorded instead of
// shown (answered Yes or OK).

#include <vector>

#include "logic/sales_fixture.h"
#include "support/shown_boxes.h"

namespace pos::test {

class SalesPageTest : public SalesTest {
 protected:
  ShownBoxes shown_;
  std::vector<ShownBox>& boxes = shown_.boxes;
};

}  // namespace pos::test
