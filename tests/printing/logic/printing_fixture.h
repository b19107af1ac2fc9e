#pragma once
// A fresh program folder with the default settings, the interface language of the test, and
// in-memory printers: "XP-80" (a 203 dpi roll printer), "A4 Laser" (300 dpi) and a PDF printer.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <ostream>

#include "platform/logic/print_recording.h"
#include "support/temp_program_dir.h"

namespace pos::platform {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
}  // namespace pos::platform

namespace pos::test {

class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void set_setting(const QString& key, const QString& value);
  void set_language(const QString& lang);
  // The only surface opened so far.
  platform::RecordingSurface& surface(size_t i = 0);

  std::unique_ptr<TempProgramDir> dir_;
  std::unique_ptr<platform::RecordingPrinters> printers_;
};

// Registers the Cairo font of the program folder, or Noto Sans Arabic when it is missing.
void register_print_fonts();

}  // namespace pos::test
