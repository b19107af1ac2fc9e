/*
 * Switches the process-wide application fonts; the scope's end loads `kOwn` whatever was in use
 * before, so an inner scope also ends an outer `kMissing`.
 */
#include "support/program_fonts.h"

#include <QFontDatabase>
#include <QString>

#include "ui/fonts.h"

namespace pos::test {

namespace {

void use(ProgramFont font) {
  // Without this, fonts loaded earlier would still be found under `kMissing`.
  QFontDatabase::removeAllApplicationFonts();
  pos::load_program_fonts(font == ProgramFont::kOwn ? QStringLiteral(POS_TEST_FONT_DIR)
                                                    : QString());
}

}  // namespace

std::string font_name(ProgramFont font) {
  return font == ProgramFont::kOwn ? "the program's font" : "no program font";
}

ProgramFontScope::ProgramFontScope(ProgramFont font) { use(font); }

ProgramFontScope::~ProgramFontScope() { use(ProgramFont::kOwn); }

}  // namespace pos::test
