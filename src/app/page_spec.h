#pragma once
// How the main window builds, caches and refreshes each page of its sidebar. Each page module
// adds its entry to default_page_specs(); tests hand in their own list.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace pos::app {

class POSApp;

struct PageSpec {
  QString label_key;  // the sidebar entry that opens it ("sales", "suppliers", ...)
  QString cache_key;  // empty: built afresh each time it is opened
  std::function<QWidget*(POSApp& app, QWidget* parent)> build;
  // Run when a cached page is shown again; errors reach the caller unless the step drops them.
  std::function<void(QWidget* page)> show_again;
  // refresh_all's step while this page is on screen.
  std::function<void(QWidget* page)> refresh;
  // The page follows the window width (the sales page's cart).
  std::function<void(QWidget* page, int window_width)> adjust_width;
};

std::vector<PageSpec> default_page_specs();

}  // namespace pos::app
