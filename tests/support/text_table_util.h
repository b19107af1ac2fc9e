#pragma once
// Reading the text tables in the tests that check their contents.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace pos::test {

// The white-space separated words of a key list.
QStringList words(const char* text);

// One language's table: every key in file order, and the first text of each key.
struct Table {
  QStringList keys;
  QHash<QString, QString> text;
};
// Loaded once per language.
const Table& table(const QString& lang);
QString text_of(const QString& lang, const QString& key);

// The "{...}" placeholders of a text, in order.
QStringList placeholders(const QString& text);

// One line "key lang text" of a list of quoted texts; "\n" in the text stands for a line break.
struct QuotedText {
  QString key;
  QString lang;
  QString text;
};
std::vector<QuotedText> quoted_texts(const char* lines);

}  // namespace pos::test
