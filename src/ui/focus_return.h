#pragma once
// The one way a page or dialog hands the keyboard focus to a field on its own: after a dialog,
// on opening, after a load, after a stray focus. Taking the focus from a button while it is held
// down makes Qt drop its click, and taking it from a field being typed in loses the typing, so a
// return waits while the user is pressing or using a control.

#include <Qt>
#include <functional>

class QWidget;

namespace pos::ui {

// True while a control is in use: a mouse button held, a popup, drop-down or menu open, the
// mouse or the keyboard grabbed.
bool control_in_use();

// A field the user types or chooses in with keys (an entry, a text box, a drop-down, a number
// box).
bool takes_typing(const QWidget* widget);

// A dialog that has just opened gets the keyboard: what it is about to show is shown at once, so
// the field it gave the focus has it now; while the focus is not yet in one of its widgets, its
// first field that takes typing gets it. Returns the dialog's widget that has the focus, or null.
QWidget* settle_dialog_focus(QWidget* dialog);

struct FocusReturn {
  // Tried from the event loop after this many milliseconds; below 0, at once when it can.
  int after_ms = -1;
  // Asked when the focus is about to move; false drops the return.
  std::function<bool()> wanted;
  // The field's text is selected, so that typing replaces it.
  bool select_all = false;
  // The field's window is brought to the front first.
  bool activate_window = false;
  Qt::FocusReason reason = Qt::OtherFocusReason;

  FocusReturn& after(int ms) {
    after_ms = ms;
    return *this;
  }
  FocusReturn& only_if(std::function<bool()> check) {
    wanted = std::move(check);
    return *this;
  }
  FocusReturn& selecting_all() {
    select_all = true;
    return *this;
  }
  FocusReturn& activating_window() {
    activate_window = true;
    return *this;
  }
  FocusReturn& because(Qt::FocusReason why) {
    reason = why;
    return *this;
  }
};

// Gives `target` the focus as `how` says. While a control is in use the return waits until it
// is free, so a press ends in its click first. A target about to be shown is shown at once; one
// not shown yet otherwise is waited for while the event loop shows new widgets. The return is
// dropped when the target is gone, disabled or stays hidden, when `wanted` says no, or when the
// user has meanwhile pressed, typed or used a control and the focus is in another field. A newer
// return to the same target replaces a waiting one.
void return_focus(QWidget* target, FocusReturn how = {});

}  // namespace pos::ui
