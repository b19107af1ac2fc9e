#pragma once
// The product-editor set-up for the dialog tests: recorded message boxes on top.

#include "logic/editor_fixture.h"
#include "support/shown_boxes.h"

namespace pos::test {

class EditorDialogTest : public EditorTest {
 protected:
  ShownBoxes shown;
  std::vector<ShownBox>& boxes = shown.boxes;
  bool& answer_yes = shown.answer_yes;
};

}  // namespace pos::test
