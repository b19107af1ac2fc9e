// A day of cashiers changing at the till, through the program's own start-up: logins and logouts
// typed into the login form and clicked in the sidebar, a sale keyed in as the page shows and a
// sync cycle with the stand-in service in each session, inside the application's event loop as
// the program runs them. A logout leaves nothing of its session behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/app_sidebar.h"
#include "app/pos_app.h"
#include "app/startup.h"
#include "core/db.h"
#include "sales/qty_dialog.h"
#include "sales/sales_tab.h"
#include "security/logic/password_hash.h"
#include "security/login_window.h"
#include "support/fake_cloud_service.h"
#include "support/live_objects.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "topup/logic/flexy_poll_service.h"
#include "ui/modal_window.h"

namespace pos {
namespace {

struct ProcessCounts {
  long files = 0;
  long threads = 0;
  long top_level_widgets = 0;
  long main_windows = 0;
  // Apart: the stand-in service runs in this process and keeps an idle connection open on its
  // own timer for a few seconds after the last request, whoever made it.
  long sockets = 0;
  bool operator==(const ProcessCounts& o) const {
    return files == o.files && threads == o.threads && top_level_widgets == o.top_level_widgets &&
           main_windows == o.main_windows;
  }
};

std::ostream& operator<<(std::ostream& out, const ProcessCounts& c) {
  return out << c.files << " files, " << c.threads << " threads, " << c.top_level_widgets
             << " top-level widgets, " << c.main_windows << " main windows, " << c.sockets
             << " sockets";
}

// The QObjects alive and their running timers.
struct ObjectCounts {
  long objects = 0;
  long timers = 0;
  bool operator==(const ObjectCounts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ObjectCounts& c) {
  return out << c.objects << " objects, " << c.timers << " timers";
}

struct Counts {
  ProcessCounts process;
  ObjectCounts live;
  bool operator==(const Counts&) const = default;
};

// Every QObject made from the test's start on, whoever owns it.
test::LiveObjects* g_live = nullptr;

// The process's resident memory in MB.
double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

long entries(const char* folder) {
  long n = 0;
  for (auto it = std::filesystem::directory_iterator(folder);
       it != std::filesystem::directory_iterator(); ++it)
    ++n;
  return n;
}

// The open files, less those of the database that SQLite keeps for its next connection: while
// any connection holds the file's lock, a closed one leaves its descriptor open to be reused, so
// their number follows how many closed at once, not how many sessions ran. A live connection has
// its write-ahead log open beside the database.
struct OpenFiles {
  long files = 0;
  long sockets = 0;
};

OpenFiles open_files() {
  long all = 0, database = 0, logs = 0, sockets = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++all;
    std::error_code failed;
    const std::string target = std::filesystem::read_symlink(entry.path(), failed).string();
    // Closed while the folder was read (a worker's socket going): no longer open.
    if (failed) {
      --all;
      continue;
    }
    if (target.starts_with("socket:")) {
      --all;
      ++sockets;
      continue;
    }
    database += target.ends_with("/pos_system.db");
    logs += target.ends_with("/pos_system.db-wal");
  }
  return {all - std::max(0L, database - logs), sockets};
}

// A worker's descriptor may be closing while the folder is read: read until two readings agree.
OpenFiles settled_open_files() {
  OpenFiles last = open_files();
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const OpenFiles now = open_files();
    if (now.files == last.files) return now;
    last = now;
  }
  return last;
}

Counts process_counts() {
  // The shared pool keeps idle threads for a while and lets them expire on their own; joined
  // here, what is left is what someone started and did not end.
  QThreadPool::globalInstance()->waitForDone(10000);
  Counts counts;
  ProcessCounts& c = counts.process;
  const OpenFiles open = settled_open_files();
  c.files = open.files;
  c.sockets = open.sockets;
  c.threads = entries("/proc/self/task");
  const QWidgetList top = QApplication::topLevelWidgets();
  c.top_level_widgets = top.size();
  for (QWidget* w : top) c.main_windows += qobject_cast<app::POSApp*>(w) != nullptr;
  // Qt's pixmap cache flushes itself on a timer that runs while it holds pictures of any window.
  QPixmapCache::clear();
  if (g_live) counts.live = {g_live->objects(), g_live->timers()};
  return counts;
}

// The counts once they hold still: a thread just joined, a file SQLite closes once another
// connection's lock is released, or an object deleted later goes a moment later.
Counts settled_counts() {
  Counts last = process_counts();
  QElapsedTimer waited;
  waited.start();
  for (int same = 0; same < 5 && waited.elapsed() < 5000;) {
    QTest::qWait(50);
    const Counts now = process_counts();
    same = now == last ? same + 1 : 0;
    last = now;
  }
  return last;
}

// The reminder cards, whoever owns them: those on screen, or all, hidden ones too (a hidden card
// still holds a customer's name and debt).
int cards(bool shown_only) {
  int n = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QList<QWidget*> all = top->findChildren<QWidget*>(QStringLiteral("debt_notification_popup"));
    all << top;
    for (QWidget* w : all)
      n += w->objectName() == QLatin1String("debt_notification_popup") &&
           (w->isVisible() || !shown_only);
  }
  return n;
}

// The classes of which `now` holds more or fewer objects (or timers) than `before`.
std::string changed(const std::map<QString, int>& before, const std::map<QString, int>& now) {
  std::map<QString, int> change;
  for (const auto& [name, n] : now) change[name] += n;
  for (const auto& [name, n] : before) change[name] -= n;
  std::string text;
  for (const auto& [name, n] : change)
    if (n != 0) text += name.toStdString() + (n > 0 ? " +" : " ") + std::to_string(n) + " ";
  return text;
}

void run(const QString& sql, const db::Params& params = {}) {
  auto conn = connect_db();
  conn.execute(sql, params);
  conn.commit();
}

// Plays the cashiers from a timer of the application's loop: at each login window it logs in (or
// closes it once `cycles` sessions are done), at each main window past its loading it logs out.
class Cashiers {
 public:
  explicit Cashiers(int cycles) : cycles(cycles) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
  }

  void start() {
    clock_.start();
    timer_.start();
  }

  const int cycles;
  int logins = 0;
  int sessions_with_a_card = 0;
  // Sessions whose sale, keyed in as the page showed, was saved; whose sync cycle ended.
  int sales_saved = 0;
  int cycles_ended = 0;
  // At the login window after each logout: the counts, and the cards left on screen.
  std::vector<ProcessCounts> at_login;
  std::vector<ObjectCounts> objects_at_login;
  std::vector<std::map<QString, int>> classes_at_login;
  std::vector<double> resident_mb_at_login;
  std::vector<int> cards_at_login;
  int polling_at_login = 0;
  bool timed_out = false;

 private:
  void step() {
    if (busy_) return;
    busy_ = true;
    act();
    busy_ = false;
  }

  void act() {
    const bool late = clock_.elapsed() > 240000;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* login = qobject_cast<LoginWindow*>(w); login && login->isVisible()) {
        if (login == last_login_) return;
        last_login_ = login;
        if (logins > 0) {
          const Counts counts = settled_counts();
          at_login.push_back(counts.process);
          objects_at_login.push_back(counts.live);
          classes_at_login.push_back(g_live->by_class());
          resident_mb_at_login.push_back(resident_mb());
          cards_at_login.push_back(cards(false));
          polling_at_login += topup::flexy_poll_service().running();
        }
        if (logins == cycles || late) {
          timed_out = late;
          timer_.stop();
          login->close();
          return;
        }
        ++logins;
        QTest::keyClicks(login->user_ent(), QStringLiteral("sara"));
        QTest::keyClicks(login->pass_ent(), QStringLiteral("pw"));
        QTest::mouseClick(login->login_btn(), Qt::LeftButton);
        return;
      }
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<app::POSApp*>(w);
      if (!window) continue;
      // The loading screen's fixed steps are skipped: what they lead to runs as it would.
      if (window->splash()) {
        window->finish_loading();
        return;
      }
      if (window == last_window_ || !window->isVisible() || !window->sidebar()) continue;
      if (window != this_window_ && !late) {
        // The cashier types into the window once it has the keyboard, which a window manager
        // gives a new window and the offscreen screens give only when asked.
        if (!window->isActiveWindow()) {
          window->activateWindow();
          return;
        }
        this_window_ = window;
        sessions_with_a_card += cards(true) > 0;
        sell(window);
        cycle_started_ = false;
        cycle_ended_ = false;
      }
      // One sync cycle, once the one the session may have started of itself is over.
      if (!cycle_started_ && !late) {
        cycle_started_ = window->sync_products([this] { cycle_ended_ = true; });
        return;
      }
      if (!cycle_ended_ && !late) return;
      cycles_ended += cycle_ended_;
      last_window_ = window;
      QTest::mouseClick(window->sidebar()->logout_btn(), Qt::LeftButton);
      return;
    }
  }

  // The cashier's first sale, keyed in at once: a scan, Enter in the quantity dialog, F5; then
  // Escape closes the receipt's preview.
  void sell(app::POSApp* window) {
    auto* page = qobject_cast<sales::SalesTab*>(window->tab());
    if (!page) return;
    const QVariant before = connect_db().scalar("SELECT COUNT(*) FROM sales_transactions");
    page->product_entry()->setText(QStringLiteral("7001"));
    QTest::keyClick(page->product_entry(), Qt::Key_Return);
    for (auto* qty : window->findChildren<sales::QtyPriceDialog*>())
      if (qty->dialog()->winfo_exists()) QTest::keyClick(qty->price_entry(), Qt::Key_Return);
    QTest::keyClick(page->product_entry(), Qt::Key_F5);
    const QVariant after = connect_db().scalar("SELECT COUNT(*) FROM sales_transactions");
    if (after.toInt() != before.toInt() + 1) return;
    ++sales_saved;
    if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, Qt::Key_Escape);
  }

  QTimer timer_;
  QElapsedTimer clock_;
  bool busy_ = false;
  QPointer<LoginWindow> last_login_;
  QPointer<app::POSApp> last_window_;
  QPointer<app::POSApp> this_window_;
  bool cycle_started_ = false;
  bool cycle_ended_ = false;
};

TEST(LoginCycles, ALogoutLeavesNothingOfItsSessionBehind) {
  test::TempProgramDir dir;
  run("INSERT INTO employees (username, password, role, full_name) VALUES (?, ?, 'admin', ?)",
      {QStringLiteral("sara"), hash_password(QStringLiteral("pw")), QStringLiteral("Sara B")});
  // A due debt, so that every session opens its reminder card.
  run("INSERT INTO customers (name, debt) VALUES ('Ali Market', 1500)");
  run("INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, remaining_debt, "
      "due_date) VALUES ('Ali Market', 1500, 0, 1500, '2024-04-02')");
  run("INSERT INTO products (barcode, name, price, stock) VALUES ('7001', 'Water', 40, 1000)");
  // Each session's sale goes up with its sync cycle; nothing else is printed or shown.
  test::FakeCloudService service(QStringLiteral("s1"), QStringLiteral("key-1"));
  set_setting("server_url", service.base_url());
  set_setting("website_url", service.base_url() + "/site");
  set_setting("store_id", "s1");
  set_setting("api_key", "key-1");
  test::ShownBoxes boxes;
  test::LiveObjects live;
  g_live = &live;

  // As the program runs: windows come and go, the start-up decides when it ends.
  const bool quit_on_last = QApplication::quitOnLastWindowClosed();
  QApplication::setQuitOnLastWindowClosed(false);
  constexpr int kCycles = 30;
  Cashiers cashiers(kCycles);
  QTimer::singleShot(0, qApp, [&cashiers] {
    cashiers.start();
    app::show_login_and_start();
    QApplication::quit();
  });
  QApplication::exec();
  QApplication::setQuitOnLastWindowClosed(quit_on_last);
  g_live = nullptr;

  ASSERT_FALSE(cashiers.timed_out) << cashiers.logins << " logins in four minutes";
  ASSERT_EQ(cashiers.logins, kCycles);
  ASSERT_EQ(cashiers.at_login.size(), static_cast<size_t>(kCycles));
  EXPECT_EQ(cashiers.sessions_with_a_card, kCycles) << "each session shows the due debt";
  EXPECT_EQ(cashiers.cards_at_login, std::vector<int>(kCycles, 0))
      << "reminder cards left over the login window, after each logout";
  EXPECT_EQ(cashiers.polling_at_login, 0) << "the top-up requests are polled with no one logged in";
  EXPECT_EQ(cashiers.sales_saved, kCycles) << "sessions whose first F5 saved the sale at once";
  EXPECT_EQ(cashiers.cycles_ended, kCycles);
  EXPECT_EQ(service.count("sales"), kCycles) << "the sessions' sales at the service";
  const ProcessCounts& first = cashiers.at_login.front();
  EXPECT_EQ(first.main_windows, 0) << "the first session's window outlives its logout";
  EXPECT_EQ(cashiers.at_login[1], first) << "after logout 2";
  EXPECT_EQ(cashiers.at_login.back(), first) << "after logout " << kCycles;
  for (const ProcessCounts& at : cashiers.at_login)
    EXPECT_LE(at.sockets, first.sockets + 1) << "connections left open by the sessions";
  // What the first sessions make once (caches, the pool's helpers) stays; nothing more after.
  constexpr size_t kFirstSessions = 3;
  const ObjectCounts& settled = cashiers.objects_at_login[kFirstSessions - 1];
  for (size_t i = kFirstSessions; i < cashiers.objects_at_login.size(); ++i)
    EXPECT_EQ(cashiers.objects_at_login[i], settled)
        << "after logout " << i + 1 << "; against logout " << kFirstSessions << ": "
        << changed(cashiers.classes_at_login[kFirstSessions - 1], cashiers.classes_at_login[i]);

    // The memory of a sync cycle goes back: twenty sessions after the tenth cost no more than what
    // the stand-in service records of them, not the half MB each that freed memory kept in the
    // threads' arenas cost.
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
#endif
  const double grown = cashiers.resident_mb_at_login.back() - cashiers.resident_mb_at_login[9];
  EXPECT_LT(grown, 4.0) << "MB more resident after logout " << kCycles << " than after logout 10";
}

}  // namespace
}  // namespace pos
