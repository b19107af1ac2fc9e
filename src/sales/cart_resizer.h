#pragma once
// The drag handle on the cart's inner edge: dragging it widens or narrows the cart panel, and
// the width reached is kept for the next start; the window's width bounds it.

#include <QObject>
#include <optional>

class QFrame;

namespace pos::sales {

class CartPanel;

class CartResizer : public QObject {
  Q_OBJECT

 public:
  // The handle is a child of `page`, placed by it.
  CartResizer(QWidget* page, CartPanel* panel, bool is_ltr);

  // The stored width for this window, or the one worked out from the window.
  static int cart_width_for(int window_width);

  QFrame* handle() const { return handle_; }
  void adjust_cart_width(int window_width);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void on_drag_start(int x_root);
  void on_drag_motion(int x_root);
  void on_drag_release();

  QWidget* page_;
  bool is_ltr_;
  CartPanel* panel_;
  QFrame* handle_;
  // Where the drag began and the panel's width then; none outside a drag.
  std::optional<int> drag_x_;
  int drag_start_width_ = 0;
};

}  // namespace pos::sales
