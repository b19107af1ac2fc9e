#include "ui/widget_style.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace pos::ui_style {

void style_button(QPushButton* button, const ColorPair& fill, const ColorPair& hover,
                  const ColorPair& text, int radius) {
  button->setCursor(Qt::PointingHandCursor);
  button->setAutoDefault(false);
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %4px; "
                     "padding: 0 6px; } QPushButton:hover { background: %3; } "
                     "QPushButton:disabled { background: #95a5a6; }")
          .arg(resolve_color(fill), resolve_color(text), resolve_color(hover))
          .arg(radius));
}

void set_text_color(QLabel* label, const ColorPair& color) {
  label->setStyleSheet(QStringLiteral("color: %1;").arg(resolve_color(color)));
}

void style_panel(QFrame* frame, const ColorPair& fill, int radius, const ColorPair& border,
                 int border_width) {
  if (frame->objectName().isEmpty()) frame->setObjectName(QStringLiteral("panel"));
  const QString border_css =
      border_width > 0
          ? QStringLiteral("border: %1px solid %2;").arg(border_width).arg(resolve_color(border))
          : QStringLiteral("border: none;");
  frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: %3px; %4 }")
                           .arg(frame->objectName(), resolve_color(fill))
                           .arg(radius)
                           .arg(border_css));
}

}  // namespace pos::ui_style
