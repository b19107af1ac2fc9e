#pragma once
// A drop-down whose chosen text, when longer than its box (a long recipe's name), ends in an
// ellipsis, the whole of it in the box's tool tip; its open list shows every item whole.

#include <QComboBox>

namespace pos {

class ElidingComboBox : public QComboBox {
 public:
  explicit ElidingComboBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pos
