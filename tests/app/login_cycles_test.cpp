// A day of cashiers changing at the till, through the program's own start-up: logins and logouts
// typed into the login form and clicked in the sidebar, inside the application's event loop as
// the program runs them. A logout leaves nothing of its session behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/app_sidebar.h"
#include "app/pos_app.h"
#include "app/startup.h"
#include "core/db.h"
#include "security/logic/password_hash.h"
#include "security/login_window.h"
#include "support/temp_program_dir.h"
#include "topup/logic/flexy_poll_service.h"

namespace pos {
namespace {

struct ProcessCounts {
  long files = 0;
  long threads = 0;
  long top_level_widgets = 0;
  long main_windows = 0;
  bool operator==(const ProcessCounts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ProcessCounts& c) {
  return out << c.files << " files, " << c.threads << " threads, " << c.top_level_widgets
             << " top-level widgets, " << c.main_windows << " main windows";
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
long open_files() {
  long all = 0, database = 0, logs = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++all;
    std::error_code failed;
    const std::string target = std::filesystem::read_symlink(entry.path(), failed).string();
    database += target.ends_with("/pos_system.db");
    logs += target.ends_with("/pos_system.db-wal");
  }
  return all - std::max(0L, database - logs);
}

ProcessCounts process_counts() {
  // The shared pool keeps idle threads for a while and lets them expire on their own; joined
  // here, what is left is what someone started and did not end.
  QThreadPool::globalInstance()->waitForDone(10000);
  ProcessCounts c;
  c.files = open_files();
  c.threads = entries("/proc/self/task");
  const QWidgetList top = QApplication::topLevelWidgets();
  c.top_level_widgets = top.size();
  for (QWidget* w : top) c.main_windows += qobject_cast<app::POSApp*>(w) != nullptr;
  return c;
}

// The counts once they hold still: a thread just joined, or a file SQLite closes once another
// connection's lock is released, goes a moment later.
ProcessCounts settled_counts() {
  ProcessCounts last = process_counts();
  QElapsedTimer waited;
  waited.start();
  for (int same = 0; same < 5 && waited.elapsed() < 5000;) {
    QTest::qWait(50);
    const ProcessCounts now = process_counts();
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
  // At the login window after each logout: the counts, and the cards left on screen.
  std::vector<ProcessCounts> at_login;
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
          at_login.push_back(settled_counts());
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
      last_window_ = window;
      sessions_with_a_card += cards(true) > 0;
      QTest::mouseClick(window->sidebar()->logout_btn(), Qt::LeftButton);
      return;
    }
  }

  QTimer timer_;
  QElapsedTimer clock_;
  bool busy_ = false;
  QPointer<LoginWindow> last_login_;
  QPointer<app::POSApp> last_window_;
};

TEST(LoginCycles, ALogoutLeavesNothingOfItsSessionBehind) {
  test::TempProgramDir dir;
  run("INSERT INTO employees (username, password, role, full_name) VALUES (?, ?, 'admin', ?)",
      {QStringLiteral("sara"), hash_password(QStringLiteral("pw")), QStringLiteral("Sara B")});
  // A due debt, so that every session opens its reminder card.
  run("INSERT INTO customers (name, debt) VALUES ('Ali Market', 1500)");
  run("INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, remaining_debt, "
      "due_date) VALUES ('Ali Market', 1500, 0, 1500, '2024-04-02')");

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

  ASSERT_FALSE(cashiers.timed_out) << cashiers.logins << " logins in four minutes";
  ASSERT_EQ(cashiers.logins, kCycles);
  ASSERT_EQ(cashiers.at_login.size(), static_cast<size_t>(kCycles));
  EXPECT_EQ(cashiers.sessions_with_a_card, kCycles) << "each session shows the due debt";
  EXPECT_EQ(cashiers.cards_at_login, std::vector<int>(kCycles, 0))
      << "reminder cards left over the login window, after each logout";
  EXPECT_EQ(cashiers.polling_at_login, 0) << "the top-up requests are polled with no one logged in";
  const ProcessCounts& first = cashiers.at_login.front();
  EXPECT_EQ(first.main_windows, 0) << "the first session's window outlives its logout";
  EXPECT_EQ(cashiers.at_login[1], first) << "after logout 2";
  EXPECT_EQ(cashiers.at_login.back(), first) << "after logout " << kCycles;
}

}  // namespace
}  // namespace pos
