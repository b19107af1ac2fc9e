/*
 * Redirects the program's base folder before `init_db` runs, so the database lands there; the
 * override is cleared before `dir_`, destroyed after the destructor body, removes the folder.
 */
#include "support/temp_program_dir.h"

#include <QDir>

#include "core/db.h"
#include "core/schema.h"

namespace pos::test {

TempProgramDir::TempProgramDir(bool init) : dir_(std::make_unique<QTemporaryDir>()) {
  set_app_base_dir_for_tests(dir_->path());
  if (init) init_db();
}

TempProgramDir::~TempProgramDir() { set_app_base_dir_for_tests(QString()); }

QString TempProgramDir::file(const QString& name) const { return QDir(path()).filePath(name); }

}  // namespace pos::test
