#pragma once
// Sets the interface language for one test and puts Arabic back afterwards; bidi marks written
// readably in expected texts.

#include <QString>

#include "core/translator.h"
#include "ui/logic/bidi_text.h"

namespace pos::test {

class LanguageGuard {
 public:
  explicit LanguageGuard(const QString& lang) { translator().set_language(lang); }
  ~LanguageGuard() { translator().set_language(QStringLiteral("ar")); }
  LanguageGuard(const LanguageGuard&) = delete;
  LanguageGuard& operator=(const LanguageGuard&) = delete;
};

// Test texts write the marks as "<" (U+200F) and "|" (U+200E) so the cases stay readable.
inline QString marks(const QString& s) {
  QString out = s;
  out.replace(QLatin1Char('<'), QChar(kRightToLeftMark));
  out.replace(QLatin1Char('|'), QChar(kLeftToRightMark));
  return out;
}

}  // namespace pos::test
