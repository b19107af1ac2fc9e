// A name with direction controls of its own, set in a sentence on screen, never takes the
// figures and words after it into its direction, whatever it leaves open or closes.
#include <gtest/gtest.h>

#include "support/language_guard.h"
#include "support/reading_order.h"
#include "ui/logic/bidi_text.h"

namespace pos {
namespace {

TEST(FencedNames, ASuggestionKeepsItsDebtAfterANameWithOpenOrStrayControls) {
  const struct {
    const char* lang;
    const char* name;
    const char* label;  // the sentence's word after the name
  } sentences[] = {
      {"ar", "Karim", "دين"},
      {"fr", "كريم", "Dette"},
      {"en", "كريم", "Debt"},
  };
  for (const auto& s : sentences) {
    test::LanguageGuard lang(s.lang);
    const QString name = QString::fromUtf8(s.name);
    for (const char* control : {"\u2067", "\u2066", "\u2068", "\u2069", "\u202E\u2069"}) {
      const QString typed = name + QString::fromUtf8(control) + " 7";
      SCOPED_TRACE(std::string(s.lang) + " " + typed.toStdString());
      const QString shown = mixed_text("customer_suggestion", {typed, "500.00"});
      EXPECT_TRUE(test::reads_in_order(shown, {name, QString::fromUtf8(s.label), "500.00"},
                                       QString::fromLatin1(s.lang) == "ar"));
    }
  }
}

}  // namespace
}  // namespace pos
