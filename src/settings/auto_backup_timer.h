#pragma once
// Automatic backups while the program runs: a timer of the main window looks every minute
// whether one is due and makes it on the shared thread pool.

class QTimer;
class QWidget;

namespace pos::settings_ui {

// The timer, a child of `main_window`; a first look follows shortly after the start.
QTimer* start_auto_backups(QWidget* main_window, int check_ms = 60 * 1000);

}  // namespace pos::settings_ui
