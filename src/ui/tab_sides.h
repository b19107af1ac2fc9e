#pragma once
// Tabs that start on the side the interface language reads from.

class QTabWidget;

namespace pos::ui {

// In a right-to-left language the first tab of `tabs` stands at the right edge and the others
// follow it leftwards; otherwise they start at the left. Only the tab bar turns: the pages
// under it keep the application's left-to-right layout and mirror themselves. Call once, when
// the tab widget is made.
void start_tabs_on_reading_side(QTabWidget* tabs);

}  // namespace pos::ui
