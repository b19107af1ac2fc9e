#pragma once
// The sidebar's entries, which of them an employee may open, and the sizes the sidebar takes
// from the window. No widgets here.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/user.h"

namespace pos::app {

struct NavEntry {
  QString label_key;   // translation key of the entry; also names its page
  QString icon;        // file name in "assets/nav_icons" without ".png"
  QString permission;  // permission key that offers the entry
};

// The twelve entries in display order.
const std::vector<NavEntry>& navigation_table();
// The icon names loaded once per main window, in loading order.
const QStringList& nav_icon_names();
const NavEntry* find_nav_entry(const QString& label_key);

// Entries the employee may open, in table order: an administrator sees all, others those whose
// permission they hold; the orders entry only while the "web_orders" feature is on.
std::vector<NavEntry> visible_entries(const UserData& user, bool web_orders_enabled);
bool may_open(const UserData& user, const QString& label_key, bool web_orders_enabled);

struct ButtonSizing {
  int btn_height = 50;
  int btn_pady = 2;
  int btn_font_size = 18;
};
// `available_height` is the window height (already replaced by the screen height when the
// window is not laid out yet).
ButtonSizing button_sizing(int available_height, int entry_count);

// Sidebar width for a window width: as narrow as the entries allow, at most 14 % of the window,
// never below 100. Without a measured content width 170 is assumed.
int compute_sidebar_width(std::optional<int> content_width, int window_width);

// "CPU 7%  |  RAM 58%": each figure rounded to a whole number, halves to the even neighbour.
QString resource_usage_text(double cpu_percent, double memory_percent);

}  // namespace pos::app
