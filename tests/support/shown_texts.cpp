/*
 * Walks a widget tree and gathers its words through one cast per widget class; `arabic_texts`
 * filters that same list. The order is the root first, then its descendants, and repeated texts
 * stay.
 */
#include "support/shown_texts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace pos::test {

namespace {

void add_texts(const QWidget* w, QStringList& out) {
  // Child widgets can carry a title that is not drawn, so only windows give theirs.
  if (w->isWindow() && !w->windowTitle().isEmpty()) out << w->windowTitle();
  if (const auto* l = qobject_cast<const QLabel*>(w)) out << l->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) out << b->text();
  if (const auto* e = qobject_cast<const QLineEdit*>(w)) out << e->text() << e->placeholderText();
  if (const auto* t = qobject_cast<const QTextEdit*>(w)) out << t->toPlainText();
  if (const auto* c = qobject_cast<const QComboBox*>(w)) {
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  }
  if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
    for (int i = 0; i < tabs->count(); ++i) out << tabs->tabText(i);
  }
}

}  // namespace

QStringList shown_texts(const QWidget* root) {
  QStringList out;
  if (!root) return out;
  add_texts(root, out);
  for (const QWidget* w : root->findChildren<QWidget*>()) {
    // Visibility is taken relative to `root`, so a window that was never shown still yields its
    // texts.
    if (w->isVisibleTo(root)) add_texts(w, out);
  }
  out.removeAll(QString());
  return out;
}

QStringList arabic_texts(const QWidget* root) {
  QStringList out;
  for (const QString& text : shown_texts(root))
    if (has_arabic(text)) out << text;
  return out;
}

}  // namespace pos::test
