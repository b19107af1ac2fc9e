#pragma once
// The message boxes a widget test made the program show, recorded instead of shown; questions
// get the answer the test sets.

#include <QString>
#include <vector>

#include "ui/message_box.h"

class QWidget;

namespace pos::test {

struct ShownBox {
  MessageKind kind;
  QWidget* owner;
  QString title;
  QString text;
};

// Records from construction to destruction, then puts the previous handler back.
class ShownBoxes {
 public:
  ShownBoxes();
  ~ShownBoxes();
  ShownBoxes(const ShownBoxes&) = delete;
  ShownBoxes& operator=(const ShownBoxes&) = delete;

  std::vector<ShownBox> boxes;
  // Answer of the next yes/no questions.
  bool answer_yes = true;

 private:
  MessageBoxHandler previous_;
};

}  // namespace pos::test
