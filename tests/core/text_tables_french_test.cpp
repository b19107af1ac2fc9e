// French sets a colon apart from the word before it, in every text of its tables: a label reads
// "Payé :" as "Dette précédente :" does, beside it on the same screen.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "support/text_table_util.h"

namespace pos {
namespace {

TEST(TextTableFrench, AColonStandsApartFromTheWordBeforeIt) {
  // A colon after a letter, a digit or a closing mark that ends a phrase; a time ("16:32"), an
  // address ("https://") and a colon already apart are left alone.
  const QRegularExpression glued(QStringLiteral(R"([^\s\\/:]:(?=\s|$|\{|\\n))"));
  QStringList glued_texts;
  const test::Table& fr = test::table(QStringLiteral("fr"));
  for (const QString& key : fr.keys) {
    if (glued.match(fr.text.value(key)).hasMatch()) glued_texts << key + ": " + fr.text[key];
  }
  EXPECT_TRUE(glued_texts.isEmpty()) << glued_texts.join('\n').toStdString();
  EXPECT_EQ(fr.text.value("paid"), QString::fromUtf8("Payé :"));
}

}  // namespace
}  // namespace pos
