#pragma once
// Watches for the program's file chooser as a user meets it: where it opened, then a file chosen
// in it or a cancel.

#include <QString>
#include <functional>
#include <optional>

namespace pos::test {

struct ChooserSeen {
  QString folder;
  QString file;  // the file name filled in, for a save
};

// Runs `open` and, once its chooser is shown, reads where it opened; then chooses `choose` in it
// (a path: a folder from inside it, a file by its name in its folder) or cancels it. Nothing when
// no chooser was shown.
std::optional<ChooserSeen> seen_opening(const std::function<void()>& open,
                                        const QString& choose = QString());

}  // namespace pos::test
