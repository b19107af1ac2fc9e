#pragma once
// A fresh program folder per test: get_app_base_dir points at it, so each test has its own
// "pos_system.db"; the folder is removed afterwards.

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace pos::test {

class TempProgramDir {
 public:
  // init: run init_db so the schema and default rows exist.
  explicit TempProgramDir(bool init = true);
  ~TempProgramDir();
  TempProgramDir(const TempProgramDir&) = delete;
  TempProgramDir& operator=(const TempProgramDir&) = delete;

  QString path() const { return dir_->path(); }
  QString file(const QString& name) const;

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace pos::test
