/*
 * Splits key lists, loads language tables and picks placeholders and quoted lines out of text.
 */
#include "support/text_table_util.h"

#include <QRegularExpression>

#include "core/text_tables.h"

namespace pos::test {

QStringList words(const char* text) {
  return QString::fromUtf8(text).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

const Table& table(const QString& lang) {
  static QHash<QString, Table> cache;
  auto it = cache.find(lang);
  if (it == cache.end()) {
    Table t;
    for (const auto& [k, v] : i18n::load_table(lang)) {
      t.keys << k;
      // A repeated key stays in keys each time it occurs, while text keeps its first value.
      if (!t.text.contains(k)) t.text.insert(k, v);
    }
    it = cache.insert(lang, t);
  }
  return *it;
}

QString text_of(const QString& lang, const QString& key) { return table(lang).text.value(key); }

QStringList placeholders(const QString& text) {
  // Braces do not nest: "{a{b}" yields only "{b}".
  static const QRegularExpression re("\\{[^{}]*\\}");
  QStringList out;
  for (auto it = re.globalMatch(text); it.hasNext();) out << it.next().captured();
  return out;
}

std::vector<QuotedText> quoted_texts(const char* lines) {
  std::vector<QuotedText> out;
  for (const QString& line : QString::fromUtf8(lines).split('\n', Qt::SkipEmptyParts)) {
    // The first two spaces bound key and lang: "k ar Two words" gives a = 1, b = 4 and the text
    // "Two words".
    const qsizetype a = line.indexOf(' ');
    const qsizetype b = line.indexOf(' ', a + 1);
    QString text = line.mid(b + 1);
    text.replace("\\n", "\n");
    out.push_back({line.left(a), line.mid(a + 1, b - a - 1), text});
  }
  return out;
}

}  // namespace pos::test
