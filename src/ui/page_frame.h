#pragma once
// What every page of the main window shares: its background and the notice that replaces its
// content when the employee may not open it.

class QLabel;
class QString;
class QScrollArea;
class QWidget;

namespace pos {

// The page background ("#f8f9fa" light, "#1a1a1a" dark) on `page` only, not on its children.
void set_page_background(QWidget* page, const char* object_name);
// Adds the translated "no permission" notice, centred, to the page's layout (made when it has
// none) and returns it.
QLabel* add_refusal_notice(QWidget* page);

// A frameless, vertically scrolling area over its parent's background, holding a new inner
// widget named `inner_name` (resized with the area); the caller lays out the inner widget.
struct ScrollFrame {
  QScrollArea* area;
  QWidget* inner;
};
ScrollFrame transparent_scroll(QWidget* parent, const QString& area_name,
                               const QString& inner_name);

}  // namespace pos
