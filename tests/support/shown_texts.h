#pragma once
// What a window shows in words, for tests that hold every text to the interface language.

#include <QString>
#include <QStringList>

class QWidget;

namespace pos::test {

// True when `text` holds a letter of the Arabic script.
inline bool has_arabic(const QString& text) {
  for (const QChar c : text)
    if (c.script() == QChar::Script_Arabic && c.isLetter()) return true;
  return false;
}

// The texts of the visible widgets in `root`, `root` included: labels, buttons, entries and
// their hints, drop-down items, tab titles and window titles.
QStringList shown_texts(const QWidget* root);
// Those of them that hold Arabic letters.
QStringList arabic_texts(const QWidget* root);

}  // namespace pos::test
