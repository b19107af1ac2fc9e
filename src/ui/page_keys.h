#pragma once
// The keyboard while in-window dialogs are open (every one stands on its window's ModalStack).
// A key acts in the newest dialog only: no window-wide key of the main window or of a page
// fires, and no key reaches a widget beneath the dialog, so a key pressed in a dialog never
// saves, clears or edits the page under it; one typed as the dialog opens, before its field has
// the keyboard, goes to that field. Escape closes the newest dialog. A page's window-wide key is
// bound here and nowhere else.

#include <QKeySequence>
#include <functional>

class QShortcut;
class QWidget;

namespace pos::ui {

// True while an in-window dialog is open over `widget`'s window and `widget` is not inside the
// newest one.
bool dialog_open_over(const QWidget* widget);

// A window-wide key of `page`: it acts while the page is shown in the active window and no
// in-window dialog is open over it. The shortcut belongs to the page and goes with it.
QShortcut* bind_page_key(QWidget* page, const QKeySequence& key, std::function<void()> action);

// Puts the application's key routing for dialogs in place; done once, by the first dialog stack.
void install_dialog_keys();

}  // namespace pos::ui
