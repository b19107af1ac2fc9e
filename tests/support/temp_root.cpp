/*
 * Points TMPDIR at a new folder, which child processes inherit, and restores it before deleting
 * that folder.
 */
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

namespace pos::test {

TempRoot::TempRoot() {
  had_previous_ = qEnvironmentVariableIsSet("TMPDIR");
  previous_ = qgetenv("TMPDIR");
  QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/pos-tests-XXXXXX"));
  // `mkdtemp` replaces the X's in `name` itself.
  if (mkdtemp(name.data()) == nullptr) return;  // tests then use the system folder as before
  path_ = name;
  qputenv("TMPDIR", path_);
}

TempRoot::~TempRoot() {
  if (path_.isEmpty()) return;
  // Tells an unset variable from one set to an empty value.
  if (had_previous_) {
    qputenv("TMPDIR", previous_);
  } else {
    qunsetenv("TMPDIR");
  }
  QDir(QFile::decodeName(path_)).removeRecursively();
}

}  // namespace pos::test
