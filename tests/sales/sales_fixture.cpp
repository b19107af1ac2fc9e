/*
 * Swaps the message box handler for the length of each test and puts the earlier one back
 * afterwards.
 */
#include "sales_fixture.h"

namespace pos::test {

void SalesPageTest::SetUp() {
  SalesTest::SetUp();
  previous_handler_ = set_message_box_handler(
      [this](MessageKind kind, QWidget*, const QString& title, const QString& text) {
        boxes.push_back({kind, title, text});
        return kind == MessageKind::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
      });
}

void SalesPageTest::TearDown() {
  // The handler captures this, so it must not outlive the fixture.
  set_message_box_handler(previous_handler_);
  SalesTest::TearDown();
}

}  // namespace pos::test
