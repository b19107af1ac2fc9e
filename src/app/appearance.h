#pragma once
// Process-wide look: the program font, the light or dark palette, the window icon.

#include <QString>
#include <optional>

namespace pos::app {

// Registers "fonts/Cairo.ttf" and its bold file from the program folder for this process and
// makes the family the default; without them Noto Sans Arabic. Silent on every failure.
// Returns the family in use.
QString _load_bundled_fonts();

// The colour scheme in code: "dark" gives the dark palette, any other text the light one.
void apply_appearance(const QString& mode);

// The first existing "icon.ico": program folder, the folder of the started path, this
// program's own folder. nullopt when there is none.
std::optional<QString> _icon_path(const QString& argv0 = QString());
// Gives every window that sets no icon of its own the program icon. Silent without a file.
void install_window_icon(const QString& argv0 = QString());

}  // namespace pos::app
