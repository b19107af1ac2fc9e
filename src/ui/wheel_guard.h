#pragma once
// The mouse wheel over a drop-down, spin box or slider changes it only while it has the focus;
// otherwise the wheel scrolls the page under it, as it would over a label, so scrolling a long
// settings page never changes a choice on the way.

namespace pos {

// For every drop-down, spin box and slider of the process (the project's own option menus among
// them); scroll bars keep their wheel. Installed once, before any window.
void install_wheel_guard();

}  // namespace pos
