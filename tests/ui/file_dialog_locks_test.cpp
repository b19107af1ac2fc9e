// The file dialogs open in the program folder, beside the database: showing it must leave
// SQLite's locks on the database in place, or a second process takes the open database for
// unused, resets or removes its write-ahead log and the next sale is lost or the file reads
// as malformed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <set>

#include "core/db.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "ui/save_dialog.h"

namespace pos {
namespace {

constexpr const char* kChildDirEnv = "POS_DIALOG_LOCKS_CHILD_DIR";
constexpr const char* kChildExpectEnv = "POS_DIALOG_LOCKS_CHILD_EXPECT";

// The second process: with no expectation it writes and checkpoints the log into the file, as a
// second copy of the program or a backup tool would; with one it reads what the first wrote.
TEST(DialogLocksChild, WritesOrReads) {
  const QString dir = qEnvironmentVariable(kChildDirEnv);
  if (dir.isEmpty()) GTEST_SKIP() << "run by FileDialogs only";
  set_app_base_dir_for_tests(dir);
  auto conn = db::Connection::open(db_path());
  const QString expect = qEnvironmentVariable(kChildExpectEnv);
  if (expect.isEmpty()) {
    set_setting(conn, QStringLiteral("second_process"), QStringLiteral("wrote"));
    conn.commit();
    conn.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return;
  }
  EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  EXPECT_EQ(conn.scalar(QStringLiteral("SELECT value FROM settings WHERE key='first_process'"))
                .toString(),
            expect);
}

bool run_child(const QString& dir, const QString& expect, QString* output) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildDirEnv, dir);
  env.insert(kChildExpectEnv, expect);
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=DialogLocksChild.WritesOrReads"});
  const bool finished = child.waitForFinished(120000);
  *output = QString::fromLocal8Bit(child.readAll());
  return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

ino_t inode_of(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Inodes this process holds a lock on, from /proc/locks ("1: POSIX ADVISORY READ pid
// maj:min:inode start end").
std::set<ino_t> locked_inodes() {
  std::set<ino_t> out;
  QFile file(QStringLiteral("/proc/locks"));
  if (!file.open(QIODevice::ReadOnly)) return out;
  const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid()));
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() < 6 || f[1] == "->") continue;
    if (f[4] != pid) continue;
    out.insert(static_cast<ino_t>(f[5].split(':').value(2).toULongLong()));
  }
  return out;
}

// Cancels the dialog once its file model has named every entry of the folder (the moment a
// dialog that reads contents has read them), or after ten seconds.
void cancel_dialog_when_listed() {
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, clock] {
    QFileDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    if (!dialog) return;
    auto* model = dialog->findChild<QFileSystemModel*>();
    bool listed = false;
    if (model) {
      const QModelIndex root = model->index(dialog->directory().absolutePath());
      const int rows = model->rowCount(root);
      listed = rows > 0;
      for (int r = 0; r < rows; ++r)
        if (model->index(r, 2, root).data().toString().isEmpty()) listed = false;
    }
    if (!listed && clock->elapsed() < 10000) return;
    timer->stop();
    timer->deleteLater();
    delete clock;
    dialog->reject();
  });
  timer->start(20);
}

TEST(FileDialogs, CancellingAnyDialogKeepsTheDatabaseWholeForTheNextWrite) {
  struct Case {
    const char* name;
    std::function<QString()> open;
  };
  const Case cases[] = {
      {"open a CSV file",
       [] {
         return ask_open_path(nullptr, QStringLiteral("Import"),
                              QStringLiteral("CSV files (*.csv);;All files (*)"));
       }},
      {"open a picture",
       [] {
         return ask_open_path(nullptr, QString(),
                              QStringLiteral("Image files (*.png *.jpg *.jpeg *.gif *.bmp)"));
       }},
      {"save a PDF",
       [] {
         return ask_save_path(nullptr, QStringLiteral("Save"), QStringLiteral("invoice.pdf"),
                              QStringLiteral("PDF files (*.pdf)"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempProgramDir program;
    const QString previous_dir = QDir::currentPath();
    QDir::setCurrent(program.path());  // as the program runs
    auto conn = connect_db();
    set_setting(conn, QStringLiteral("first_process"), QStringLiteral("1"));
    conn.commit();
    ASSERT_TRUE(locked_inodes().count(inode_of(db_path() + QStringLiteral("-shm"))));

    cancel_dialog_when_listed();
    EXPECT_TRUE(c.open().isEmpty());

    const std::set<ino_t> held = locked_inodes();
    EXPECT_TRUE(held.count(inode_of(db_path()))) << "lock on the database file dropped";
    EXPECT_TRUE(held.count(inode_of(db_path() + QStringLiteral("-shm"))))
        << "lock on the shared-memory file dropped";

    QString out;
    ASSERT_TRUE(run_child(program.path(), QString(), &out)) << out.toStdString();
    ASSERT_NO_THROW({
      set_setting(conn, QStringLiteral("first_process"), QStringLiteral("2"));
      conn.commit();
      EXPECT_EQ(conn.scalar(QStringLiteral("SELECT value FROM settings WHERE key='second_process'"))
                    .toString(),
                "wrote");
    });
    EXPECT_TRUE(run_child(program.path(), QStringLiteral("2"), &out)) << out.toStdString();
    QDir::setCurrent(previous_dir);
  }
}

TEST(FileDialogs, ChoosingTheDatabaseItselfIsRefused) {
  test::TempProgramDir program;
  test::ShownBoxes boxes;
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
        d->selectFile(db_path());
        static_cast<QDialog*>(d)->accept();
      }
    }
  });
  // Read as a picture, it would be opened and closed beside SQLite.
  EXPECT_TRUE(ask_open_path(nullptr, QString(), QStringLiteral("All files (*)")).isEmpty());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Warning);
}

}  // namespace
}  // namespace pos
