// How long a cashier waits: from process start to the login window's first paint (a child
// linked as the program is, startup_child.cpp), and from a successful login to the first page
// on screen, without the loading screen's fixed steps. The start is measured against a bare Qt
// program that paints one window with one label (bare_qt_child.cpp), started the same way in
// the same run: "over_bare_qt" is the program's time over the bare one, target under 3.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "app/pos_app.h"
#include "core/db.h"
#include "core/schema.h"

namespace {

// Calls `done` at the first paint of the watched widget.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(std::function<void()> done) : done_(std::move(done)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && done_) {
      auto done = std::move(done_);
      done_ = nullptr;
      done();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> done_;
};

QString g_child;
QString g_bare_child;
QString g_folder;

// Seconds from starting `program` to its exit, or a negative figure when it failed.
double run_child(const QString& program, const QStringList& arguments) {
  QProcess child;
  QElapsedTimer timer;
  timer.start();
  child.start(program, arguments);
  child.waitForFinished(30000);
  const double took = timer.nsecsElapsed() / 1e9;
  const bool ok = child.error() != QProcess::FailedToStart &&
                  child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  return ok ? took : -1;
}

// Each iteration starts the bare program, then the program, one after the other, so both see
// the same machine.
void BM_ProcessStartToLoginPaint(benchmark::State& state) {
  double program_total = 0;
  double bare_total = 0;
  for (auto _ : state) {
    const double bare = run_child(g_bare_child, {});
    const double program = run_child(g_child, {g_folder});
    if (bare < 0 || program < 0) {
      state.SkipWithError("child failed");
      break;
    }
    state.SetIterationTime(program);
    program_total += program;
    bare_total += bare;
  }
  if (bare_total > 0) {
    state.counters["bare_qt_ms"] = bare_total * 1000 / state.iterations();
    state.counters["over_bare_qt"] = program_total / bare_total;
  }
}
BENCHMARK(BM_ProcessStartToLoginPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_LoginToFirstPage(benchmark::State& state) {
  pos::UserData user;
  user.id = 1;
  user.username = QStringLiteral("admin");
  user.role = QStringLiteral("admin");
  user.full_name = QString::fromUtf8("المدير العام");
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    pos::app::POSApp::Options options;
    options.loading_step_ms = 0;
    options.loading_done_ms = 0;
    auto* window = new pos::app::POSApp(user, options);
    bool painted = false;
    FirstPaint probe([&painted] { painted = true; });
    QObject::connect(window, &pos::app::POSApp::interface_loaded, [&] {
      if (window->tab()) window->tab()->installEventFilter(&probe);
    });
    while (!painted && timer.elapsed() < 30000) QCoreApplication::processEvents();
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    if (!painted) state.SkipWithError("the first page was never painted");
    window->close();
    delete window;
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_LoginToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir folder;
  g_child = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_child");
  g_bare_child = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_qt_child");
  g_folder = folder.path();
  // The program's fonts, when the set-up script has fetched them, so that the child loads them
  // as the program does.
  const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/../program/fonts"));
  QDir(g_folder).mkpath(QStringLiteral("fonts"));
  for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
    QFile::copy(fonts.filePath(name), g_folder + QStringLiteral("/fonts/") + name);
  }
  pos::set_app_base_dir_for_tests(g_folder);
  pos::init_db();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
