#pragma once
// A fresh program folder with its database, the working directory inside it (the logo copy
// lands in its "assets"), and a way to make one settings key refuse every write.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <memory>
#include <optional>

#include "support/temp_program_dir.h"

namespace pos::test {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The stored value as the rest of the program reads it; nullopt when there is no row.
  static std::optional<QString> stored(const QString& key);
  static void store(const QString& key, const QString& value);
  static void store_null(const QString& key);
  static void remove(const QString& key);
  // Every write of `key` (insert or update) fails with "disk is full".
  static void make_writes_fail(const QString& key);

  std::unique_ptr<TempProgramDir> dir;
  QString old_cwd;
};

}  // namespace pos::test
