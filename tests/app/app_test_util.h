#pragma once
// Helpers for main-window tests: an employee record, a window whose loading screen takes no
// time, and waiting on the event loop.

#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/app_sidebar.h"
#include "app/page_host.h"
#include "app/pos_app.h"
#include "app/session_timers.h"
#include "app/sync_bar.h"
#include "core/db.h"
#include "core/user.h"
#include "support/widget_test_util.h"

namespace pos::test {

UserData employee(const QString& role, const QStringList& permissions, qint64 id = 1,
                  const QString& full_name = QStringLiteral("Test Employee"));

// A main window past its loading screen, first page shown; on `screen` from the start when
// given (one of the layout audit's till screens).
std::unique_ptr<app::POSApp> loaded_window(const UserData& user,
                                           std::vector<app::PageSpec> pages = {},
                                           QScreen* screen = nullptr);

// `body` once for each till screen of the layout audit in Arabic and in English, with a main
// window of `user` past its loading and maximised on that screen; Arabic again afterwards.
void on_every_till_screen(const UserData& user, const std::function<void(app::POSApp&)>& body);

// Three debts long due, each a line of the reminder card, committed on `conn`; then the card's
// lines are those of the real check, cut to the first `*shown` (none while it is 0), which the
// test sets before it opens its window.
void add_long_due_debts_on_the_card(db::Connection& conn, const size_t* shown);

// Where `w` stands on the screen.
QRect on_screen(const QWidget* w);
// The part of `w` on view inside its scroll areas and panels, on the screen.
QRect on_view(const QWidget* w);

}  // namespace pos::test
