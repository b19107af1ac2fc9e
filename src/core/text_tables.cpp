/*
 * Turns a language's resource files into key and text rows: load_table reads them,
 * parse_table_text cuts each into lines, and unescape_table_text decodes what follows the tab.
 */
#include "core/text_tables.h"

#include <QDir>
#include <QFile>

namespace pos::i18n {

QString unescape_table_text(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Pairs are taken left to right, so "\\\\n" gives a backslash and an "n", not a line break. A
    // backslash before another character, or at the end, stays.
    if (c == '\\' && i + 1 < text.size()) {
      const QChar e = text[i + 1];
      if (e == 'n') {
        out += '\n';
        ++i;
        continue;
      }
      if (e == 't') {
        out += '\t';
        ++i;
        continue;
      }
      if (e == '\\') {
        out += '\\';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

TableRows parse_table_text(const QString& text) {
  TableRows rows;
  for (const QString& raw : text.split('\n')) {
    QString line = raw;
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const int tab = line.indexOf('\t');
    // A line with an empty key is dropped too.
    if (tab <= 0) continue;
    rows.emplace_back(line.left(tab), unescape_table_text(line.mid(tab + 1)));
  }
  return rows;
}

TableRows load_table(const QString& lang) {
  TableRows rows;
  QDir dir(QStringLiteral(":/i18n/") + lang);
  if (!dir.exists()) return rows;
  const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
  for (const QString& name : files) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const TableRows part = parse_table_text(QString::fromUtf8(f.readAll()));
    // Repeated keys stay; Table::fill keeps the first, so the earlier file name wins.
    rows.insert(rows.end(), part.begin(), part.end());
  }
  return rows;
}

}  // namespace pos::i18n
