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

// What a shown text says, without its direction marks and isolates: for tests of its words, the
// reading order being held by tests of its own.
inline QString said(const QString& s) {
  QString out = s;
  for (const char16_t c : {kRightToLeftMark, kLeftToRightMark, kLeftToRightIsolate,
                           kRightToLeftIsolate, kFirstStrongIsolate, kPopDirectionalIsolate})
    out.remove(QChar(c));
  return out;
}
inline QStringList said(const QStringList& texts) {
  QStringList out;
  for (const QString& t : texts) out << said(t);
  return out;
}

}  // namespace pos::test
