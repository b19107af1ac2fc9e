#include "app/logic/session_row.h"

#include <gtest/gtest.h>

#include "support/temp_program_dir.h"

namespace pos {
namespace {

TEST(SessionRowFailure, AnUnwrittenRowIsNeverClosed) {
  // No tables: the start fails, and the end then touches nothing.
  test::TempProgramDir dir(/*init=*/false);
  app::SessionRow row;
  testing::internal::CaptureStderr();
  row.open(1);
  row.end();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(row.id());
  EXPECT_FALSE(row.ended());
  EXPECT_NE(err.find("Session Start Error: "), std::string::npos);
  EXPECT_EQ(err.find("Session End Error"), std::string::npos);
}

}  // namespace
}  // namespace pos
