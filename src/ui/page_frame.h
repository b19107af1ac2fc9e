#pragma once
// What every page of the main window shares: its background and the notice that replaces its
// content when the employee may not open it.

class QLabel;
class QWidget;

namespace pos {

// The page background ("#f8f9fa" light, "#1a1a1a" dark) on `page` only, not on its children.
void set_page_background(QWidget* page, const char* object_name);
// Adds the translated "no permission" notice, centred, to the page's layout (made when it has
// none) and returns it.
QLabel* add_refusal_notice(QWidget* page);

}  // namespace pos
