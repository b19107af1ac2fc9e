#pragma once
// Where the parts of a shown text stand once it is laid out, for tests of texts that mix scripts.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace pos::test {

// Passes when `parts` of `shown`, each found after the one before it as the text is written,
// follow one another in the reading direction, right to left when `rtl`, however a widget lays
// the text out: left to right, right to left, or by the text's first strong letter.
::testing::AssertionResult reads_in_order(const QString& shown, const QStringList& parts, bool rtl);

}  // namespace pos::test
