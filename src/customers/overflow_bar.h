#pragma once
// A card of controls in one row that gives one group of them a second row when the first does
// not fit, so the page never grows wider than the screen.

#include <QFrame>

class QBoxLayout;

namespace pos {

class OverflowBar : public QFrame {
  Q_OBJECT

 public:
  OverflowBar(QWidget* parent, bool is_ltr);

  QBoxLayout* first_row() const { return first_; }
  // `group` already sits in the first row at `index`; it returns there when the row fits again.
  void set_overflow_group(QWidget* group) { group_ = group; }
  bool on_second_row() const { return on_second_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place_group();

  QBoxLayout* first_ = nullptr;
  QBoxLayout* second_ = nullptr;
  QWidget* group_ = nullptr;
  int group_index_ = -1;
  bool on_second_ = false;
};

}  // namespace pos
