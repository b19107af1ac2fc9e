#pragma once
// The security set-up for the window tests: recorded message boxes on top.

#include "logic/security_fixture.h"
#include "support/shown_boxes.h"

namespace pos::test {

class SecurityDialogTest : public SecurityTest {
 protected:
  ShownBoxes shown;
  std::vector<ShownBox>& boxes = shown.boxes;
};

}  // namespace pos::test
