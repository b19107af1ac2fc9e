/*
 * Swaps in a message box handler that captures `this`, so the destructor must put the old one
 * back, and nested recorders must end in reverse order.
 */
#include "support/shown_boxes.h"

namespace pos::test {

ShownBoxes::ShownBoxes() {
  previous_ = set_message_box_handler(
      [this](MessageKind kind, QWidget* owner, const QString& title, const QString& text) {
        boxes.push_back({kind, owner, title, text});
        if (kind == MessageKind::YesNo) return answer_yes ? MessageAnswer::Yes : MessageAnswer::No;
        return MessageAnswer::Ok;
      });
}

ShownBoxes::~ShownBoxes() { set_message_box_handler(previous_); }

}  // namespace pos::test
