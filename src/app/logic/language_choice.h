#pragma once
// The interface language of this run: the stored "language" setting when it is a code the
// translator knows, else the installer's "install_lang.txt" (stored for the next run), else
// Arabic.

#include <QString>

namespace pos::app {

enum class LanguageSource { Stored, InstallerFile, Default };

struct LanguageChoice {
  QString language;
  LanguageSource source = LanguageSource::Default;
};

// Applies the choice to the translator and returns it. Every failure (no database, no table,
// an unreadable or malformed file) falls through to the next source silently.
LanguageChoice choose_interface_language();

}  // namespace pos::app
