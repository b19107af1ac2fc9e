#pragma once
// Reading in-window dialogs and drop-downs from widget tests: the newest open dialog of a kind
// over a window, and the texts a drop-down offers.

#include <QComboBox>
#include <QStringList>
#include <QWidget>

namespace pos::test {

// The newest dialog of that kind still open over `window`, or null.
template <class T>
T* open_dialog(QWidget* window) {
  T* found = nullptr;
  for (T* d : window->findChildren<T*>())
    if (!d->is_closing()) found = d;
  return found;
}

inline QStringList combo_items(const QComboBox* combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  return out;
}

}  // namespace pos::test
