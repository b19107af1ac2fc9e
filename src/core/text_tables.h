#pragma once
// The built-in text tables. Each language is a folder of ".tsv" files compiled in as resources
// (":/i18n/<lang>/"), read in file-name order; each line is "key<TAB>text", where the text
// writes a line break as "\n", a tab as "\t" and a backslash as "\\". Empty lines are skipped.

#include <QString>
#include <utility>
#include <vector>

namespace pos::i18n {

using TableRows = std::vector<std::pair<QString, QString>>;

// Rows of one language in table order; empty for an unknown language.
TableRows load_table(const QString& lang);
// Parses one file's text; a malformed line (no tab) is skipped.
TableRows parse_table_text(const QString& text);
QString unescape_table_text(const QString& text);

}  // namespace pos::i18n
