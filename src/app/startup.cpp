#include "app/startup.h"

#include <QApplication>
#include <QEventLoop>
#include <atomic>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/appearance.h"
#include "app/logic/freeze_watchdog.h"
#include "app/logic/language_choice.h"
#include "app/pos_app.h"
#include "app/service_hooks.h"
#include "core/background_writers.h"
#include "core/clock.h"
#include "core/database_backup.h"
#include "core/db.h"
#include "core/schema.h"
#include "core/translator.h"
#include "previews/preview_window.h"
#include "reminders/logic/reminders.h"
#include "reminders/reminder_popup.h"
#include "security/login_window.h"
#include "settings/auto_backup_timer.h"
#include "settings/backup_page.h"
#include "topup/logic/flexy_poll_service.h"
#include "ui/message_box.h"
#include "ui/qt_translations.h"
#include "ui/text_direction.h"
#include "ui/wheel_guard.h"

namespace pos::app {

void prepare_process(const QString& argv0) {
  // The language is chosen and its text table read while the fonts load: the two take about
  // as long, the first window needs both, and neither waits for the other. The other languages'
  // tables are read only when asked for.
  bool chosen = false;
  std::jthread tables([&chosen] {
    // On failure the choice is made again on the main thread.
    try {
      translator().load(choose_interface_language().language);
      chosen = true;
    } catch (const std::exception& e) {
      std::cerr << "Error loading text tables: " << e.what() << std::endl;
    } catch (...) {
      std::cerr << "Error loading text tables: unknown failure" << std::endl;
    }
  });
  // Windows are shown and closed in turn (login, main window, login again): the program ends
  // when the start-up says so, not when the last window happens to close.
  QApplication::setQuitOnLastWindowClosed(false);
  install_window_icon(argv0);
  _load_bundled_fonts();
  apply_appearance(QStringLiteral("light"));
  tables.join();
  if (!chosen) choose_interface_language();
  load_qt_translations(translator().current_language());
  install_text_direction_hook();
  install_wheel_guard();
  apply_appearance(get_appearance_mode());
  // Viewed invoices of a run that ended with a preview open hold customers' data.
  previews::remove_preview_pdfs();
}

void show_login_and_start() {
  // A restore killed half-way left a copy as large as the database.
  remove_restore_leftovers();
  if (const DatabaseFileResult checked = check_program_database(); !checked.ok) {
    std::cerr << "Database refused: " << checked.error.toStdString() << std::endl;
    show_error(nullptr, _("error"), checked.error);
    return;
  }
  try {
    init_db();
  } catch (const std::exception& e) {
    std::cerr << "Error initializing DB: " << e.what() << std::endl;
  }
  // A logout ends its main window and brings a fresh login window.
  bool logged_out = true;
  while (logged_out) {
    logged_out = false;
    auto* login =
        new LoginWindow([&logged_out](const UserData& user) { logged_out = start_app(user); });
    login->run();
  }
}

namespace {

// Set while a restore or a factory reset holds the background writers.
std::atomic<bool> g_reminders_held{false};

}  // namespace

void install_reminder_hooks() {
  static const int held = register_background_writer(
      {[] { g_reminders_held = true; }, [] { g_reminders_held = false; }});
  (void)held;
  ReminderHooks hooks;
  hooks.build_notification_lines = [] {
    std::vector<ReminderLine> out;
    if (g_reminders_held) return out;
    for (const auto& l :
         reminders::build_notification_lines([] { return connect_db(); }, clock::now().date()))
      out.push_back({l.icon, l.text, l.color});
    return out;
  };
  hooks.show_popup = [](QWidget* room, const std::vector<ReminderLine>& lines, bool folded) {
    std::vector<reminders::NotificationLine> shown;
    for (const auto& l : lines) shown.push_back({l.icon, l.text, l.color});
    return reminders::show_notification_popup(room, shown, folded);
  };
  set_reminder_hooks(std::move(hooks));
}

namespace {

// The top-up requests from the phone app are carried out while a main window is open; its
// session's end waits for the request in hand, so no exchange outlives the window.
void install_topup_hooks() {
  PollingHooks hooks;
  hooks.start = [](const cloud::RequestContext& cloud) {
    topup::flexy_poll_service().set_cloud(cloud);
    topup::flexy_poll_service().start();
  };
  hooks.stop = [] { topup::flexy_poll_service().stop_and_wait(); };
  set_topup_polling_hooks(std::move(hooks));
  // A restore or a reset waits for the request in hand; the polling goes on afterwards only
  // when it ran before.
  static std::atomic<bool> was_polling{false};
  static const int held = register_background_writer({[] {
                                                        was_polling =
                                                            topup::flexy_poll_service().running();
                                                        topup::flexy_poll_service().stop_and_wait();
                                                      },
                                                      [] {
                                                        if (was_polling)
                                                          topup::flexy_poll_service().start();
                                                      }});
  (void)held;
}

// The factory reset wipes the store's data on the cloud service through the window's manager.
void install_server_reset_hook() {
  settings_ui::set_server_reset_hook([](CloudSyncManager* manager) -> settings::ServerWipe {
    if (manager == nullptr) return {false, _(QStringLiteral("store_not_registered"))};
    const cloud::ResetOutcome outcome = manager->reset_server_data();
    return {outcome.ok, outcome.message};
  });
}

}  // namespace

bool start_app(const UserData& user_data) {
  install_reminder_hooks();
  install_topup_hooks();
  install_server_reset_hook();
  // The session's window, and with it all the session opened, is destroyed here before the next
  // login window opens. A deferred delete would never come: it waits for the event loop this
  // function was called from, and the logins and logouts all run in loops nested inside it.
  const auto window = std::make_unique<POSApp>(user_data);
  _start_freeze_watchdog(window.get());
  settings_ui::start_auto_backups(window.get());

  bool logged_out = false;
  QEventLoop loop;
  QObject::connect(window.get(), &POSApp::closed, &loop, &QEventLoop::quit);
  QObject::connect(window.get(), &POSApp::logout_requested, &loop, [&] {
    logged_out = true;
    loop.quit();
  });
  loop.exec();
  // The watchdog must not report the login window's wait as a frozen main window.
  stop_freeze_watchdog();
  return logged_out;
}

}  // namespace pos::app
