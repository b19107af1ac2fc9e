#pragma once
// Sets the interface language for one test and puts Arabic back afterwards.

#include <QString>

#include "core/translator.h"

namespace pos::test {

class LanguageGuard {
 public:
  explicit LanguageGuard(const QString& lang) { translator().set_language(lang); }
  ~LanguageGuard() { translator().set_language(QStringLiteral("ar")); }
  LanguageGuard(const LanguageGuard&) = delete;
  LanguageGuard& operator=(const LanguageGuard&) = delete;
};

}  // namespace pos::test
