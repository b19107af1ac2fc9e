// Where the file choosers open: where the user keeps files (the documents folder, else home),
// then the folder last chosen, never the program folder the program runs in. Each chooser is
// read as it opens, then cancelled or given a file, as the user would.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "support/chooser_watch.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/save_dialog.h"

namespace pos {
namespace {

// An environment variable set for one test, given back after it.
class EnvSet {
 public:
  EnvSet(const char* name, const QByteArray& value)
      : name_(name), was_set_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~EnvSet() {
    if (was_set_) {
      qputenv(name_, previous_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool was_set_;
  QByteArray previous_;
};

class ChooserStart : public ::testing::Test {
 protected:
  ChooserStart() {
    previous_dir_ = QDir::currentPath();
    QDir::setCurrent(program_.path());  // as the program runs, from its own folder
  }
  ~ChooserStart() override { QDir::setCurrent(previous_dir_); }

  QString documents() const { return home_.filePath("Documents"); }

  test::TempProgramDir program_;
  QTemporaryDir home_;
  EnvSet home_env_{"HOME", QFile::encodeName(home_.path())};
  // No list of the user's folders: the documents folder is the home's "Documents".
  EnvSet config_env_{"XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(".config"))};
  QString previous_dir_;
};

const auto save_report = [] {
  (void)ask_save_path(nullptr, QStringLiteral("Save"), QStringLiteral("sales_report.pdf"),
                      file_filter(FileKind::Pdf));
};
const auto open_file = [] {
  (void)ask_open_path(nullptr, QStringLiteral("Open"), file_filter(FileKind::Csv));
};
const auto choose_folder = [] { (void)ask_folder(nullptr, QStringLiteral("Folder")); };

TEST_F(ChooserStart, EveryChooserOpensInTheDocumentsFolderElseHome) {
  // Whatever an earlier test chose is gone by now: a folder no longer there is not opened.
  {
    QTemporaryDir earlier;
    ASSERT_TRUE(test::seen_opening(save_report, earlier.filePath("old.pdf")));
  }
  for (const bool has_documents : {false, true}) {
    if (has_documents) {
      ASSERT_TRUE(QDir().mkpath(documents()));
    }
    const QString expected = QDir(has_documents ? documents() : home_.path()).absolutePath();
    const struct {
      const char* what;
      std::function<void()> open;
    } choosers[] = {{"save", save_report}, {"open", open_file}, {"folder", choose_folder}};
    for (const auto& c : choosers) {
      SCOPED_TRACE(std::string(c.what) + (has_documents ? " with Documents" : " without"));
      const std::optional<test::ChooserSeen> seen = test::seen_opening(c.open);
      ASSERT_TRUE(seen) << "no chooser was shown";
      EXPECT_EQ(seen->folder, expected);
    }
  }
  const std::optional<test::ChooserSeen> seen = test::seen_opening(save_report);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->file, "sales_report.pdf") << "the suggested name is filled in";
}

TEST_F(ChooserStart, TheNextChooserOpensInTheFolderLastChosen) {
  ASSERT_TRUE(QDir().mkpath(documents()));
  QTemporaryDir exports;
  ASSERT_TRUE(test::seen_opening(save_report, exports.filePath("march.pdf")));
  std::optional<test::ChooserSeen> seen = test::seen_opening(open_file);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->folder, QDir(exports.path()).absolutePath()) << "after a save";

  // A cancelled chooser leaves it so.
  ASSERT_TRUE(test::seen_opening(save_report));
  seen = test::seen_opening(save_report);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->folder, QDir(exports.path()).absolutePath()) << "after a cancel";

  // A folder chosen in the folder chooser is itself the next one's start.
  const QString backups = QDir(exports.path()).filePath("backups");
  ASSERT_TRUE(QDir().mkpath(backups));
  ASSERT_TRUE(test::seen_opening(choose_folder, backups));
  seen = test::seen_opening(save_report);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->folder, QDir(backups).absolutePath()) << "after a folder";

  // An answer given in place of the dialog counts as chosen too.
  const auto previous = set_save_path_asker(
      [&](QWidget*, const QString&, const QString&) { return exports.filePath("april.pdf"); });
  save_report();
  set_save_path_asker(previous);
  seen = test::seen_opening(open_file);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->folder, QDir(exports.path()).absolutePath()) << "after an answer in its place";
}

}  // namespace
}  // namespace pos
