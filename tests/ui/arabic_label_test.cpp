/*
 * Checks that a label prepares its text for display whichever way it arrives: constructor,
 * setText, configure or config. In Arabic the text gets direction marks around it and around its
 * numbers; in English it stays untouched. Expected values are written with marks(), where signs
 * such as < and | take the place of the invisible characters.
 */
#include "ui/arabic_label.h"

#include <gtest/gtest.h>

#include <QFont>

#include "core/translator.h"
#include "support/language_guard.h"
#include "ui/logic/bidi_text.h"

namespace pos {
namespace {

using test::LanguageGuard;
using test::marks;

TEST(ArabicLabel, PreparesEveryTextItIsGiven) {
  {
    LanguageGuard lang("ar");
    ArabicLabel empty;
    // Even an empty label carries the leading mark in Arabic, so its text is not an empty string
    // there.
    EXPECT_EQ(empty.text(), marks("<"));
    ArabicLabel label(nullptr, QStringLiteral("المجموع 150.0"));
    EXPECT_EQ(label.text(), marks("<المجموع |150.0|"));
    label.setText(QStringLiteral("5 قطع"));
    EXPECT_EQ(label.text(), marks("<|5| قطع"));
    label.configure(QStringLiteral("6"));
    EXPECT_EQ(label.text(), marks("<|6|"));
    label.config(QStringLiteral("7"));
    EXPECT_EQ(label.text(), marks("<|7|"));
    // Other options leave the text as it was.
    QFont f = label.font();
    f.setPointSize(20);
    label.setFont(f);
    EXPECT_EQ(label.text(), marks("<|7|"));
  }
  LanguageGuard lang("en");
  ArabicLabel empty;
  EXPECT_EQ(empty.text(), QString());
  // The constructor takes text and parent in either order.
  ArabicLabel label(QStringLiteral("Total 5"), nullptr);
  EXPECT_EQ(label.text(), "Total 5");
}

// The amount labels whose stored texts are in display order ("{0} :الدين الحالي") read name
// first on every page that shows them.
TEST(ArabicLabel, ShowsADisplayOrderAmountLabelInReadingOrder) {
  LanguageGuard lang("ar");
  const struct {
    const char* key;
    const char* name;
  } cases[] = {{"suppliers_current_debt", "الدين الحالي"},
               {"suppliers_total_debt", "إجمالي ديون الموردين"},
               {"inv_prev_debt", "دين سابق"},
               {"inv_total_label", "الإجمالي"},
               {"inv_new_debt_label", "الدين الجديد"},
               {"mfg_estimated_cost", "التكلفة التقديرية"}};
  for (const auto& c : cases) {
    // The stored text has the amount before the name. With 0.00 filled in, the label must turn it
    // round: name, colon, then the amount between its own marks.
    ArabicLabel label(nullptr, _(QString::fromLatin1(c.key), {QStringLiteral("0.00")}));
    EXPECT_EQ(label.text(), marks("<") + QString::fromUtf8(c.name) + marks(": |0.00|")) << c.key;
  }
}

}  // namespace
}  // namespace pos
