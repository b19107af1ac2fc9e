#pragma once
// The fonts a window is checked in: the program's own, as the widget tests' main loads it from the
// build's program folder, and none of it, as on a machine where the set-up could not fetch it
// (the program then falls back on Noto Sans Arabic). Texts measure differently in each.

#include <array>
#include <string>

namespace pos::test {

enum class ProgramFont { kOwn, kMissing };
inline constexpr std::array<ProgramFont, 2> kProgramFonts = {ProgramFont::kOwn,
                                                             ProgramFont::kMissing};
// "the program's font", "no program font", for the failure lines.
std::string font_name(ProgramFont font);

// Uses that font while it lives (windows built meanwhile measure their texts in it), then the
// program's own again.
class ProgramFontScope {
 public:
  explicit ProgramFontScope(ProgramFont font);
  ~ProgramFontScope();
  ProgramFontScope(const ProgramFontScope&) = delete;
  ProgramFontScope& operator=(const ProgramFontScope&) = delete;
};

}  // namespace pos::test
