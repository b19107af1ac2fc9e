#pragma once
// Set-up of the sales page tests: the data fixture, and message boxes recorded instead of
// shown (answered Yes or OK).

#include <vector>

#include "logic/sales_fixture.h"
#include "ui/message_box.h"

namespace pos::test {

struct ShownBox {
  MessageKind kind;
  QString title;
  QString text;
};

class SalesPageTest : public SalesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::vector<ShownBox> boxes;

 private:
  MessageBoxHandler previous_handler_;
};

}  // namespace pos::test
