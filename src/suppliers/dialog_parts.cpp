/*
 * Builds the styled widgets of small dialogs, each owned by the parent passed in. The label, entry
 * and button add themselves to the given column, so the order of calls is the order on screen.
 */
#include "suppliers/dialog_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::suppliers {

// Unlike the other helpers this one takes no column: the caller has to add the returned label to a
// layout.
QLabel* dialog_heading(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setFont(cairo_font(16, true));
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  apply_text_direction(l);
  return l;
}

QLabel* dialog_label(QWidget* parent, QVBoxLayout* column, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setFont(cairo_font(12));
  l->setAlignment(Qt::AlignCenter);
  apply_text_direction(l);
  column->addWidget(l);
  return l;
}

QLineEdit* dialog_entry(QWidget* parent, QVBoxLayout* column, const QString& placeholder, int width,
                        int height) {
  auto* e = new QLineEdit(parent);
  e->setPlaceholderText(placeholder);
  e->setFont(cairo_font(14));
  e->setMinimumWidth(width);
  ui_style::hold_height(e, height);
  e->setAlignment(Qt::AlignCenter);
  apply_text_direction(e);
  // With an alignment the entry keeps its own width in the middle of the column; without one it
  // would stretch across it.
  column->addWidget(e, 0, Qt::AlignHCenter);
  return e;
}

QPushButton* dialog_button(QWidget* parent, QVBoxLayout* column, const QString& text, int width) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setFont(cairo_font(12, true));
  b->setMinimumWidth(width);
  // Enter in an entry therefore does not make a dialog press this button by itself.
  b->setAutoDefault(false);
  ui_style::style_button(b, ColorPair("#2ecc71"), ColorPair("#27ae60"), "white", 8);
  ui_style::hold_height(b, 42);
  column->addWidget(b, 0, Qt::AlignHCenter);
  return b;
}

}  // namespace pos::suppliers
