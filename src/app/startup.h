#pragma once
// The program's entry sequence: process set-up, the language, the database, the login window
// and, after each successful login, the main window.

#include <QString>

#include "core/user.h"

namespace pos::app {

// Font, icon, look, language and saved appearance; runs before any window exists.
void prepare_process(const QString& argv0);

// init_db, then login windows and main windows until a window is closed without a logout.
// Returns when no window of the program is left.
void show_login_and_start();

// The main window's reminder check: what is due, from the database, on the reminder card.
// start_app installs it.
void install_reminder_hooks();

// Builds the main window for the employee, starts the freeze watchdog and runs the window
// until it is closed (false) or the employee logs out (true). Either way the window, and all its
// session opened, is gone when this returns.
bool start_app(const UserData& user_data);

}  // namespace pos::app
