/*
 * Shows one translated title on an otherwise empty page; text and colour are worked out once, in
 * the constructor, so a later language or appearance change needs a new page.
 */
#include "app/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/translator.h"
#include "ui/colors.h"
#include "ui/fonts.h"

namespace pos::app {

PlaceholderPage::PlaceholderPage(QWidget* parent, const QString& title_key)
    : QWidget(parent), title_key_(title_key) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(30, 30, 30, 30);
  auto* title = new QLabel(_(title_key), this);
  title->setFont(cairo_font_px(28, true));
  // Absolute: a label would otherwise mirror the side for a right-to-left text.
  title->setAlignment((is_ltr() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute |
                      Qt::AlignTop);
  title->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                           .arg(resolve_color({"#2c3e50", "#ecf0f1"})));
  layout->addWidget(title);
  // Takes the spare height, so the label keeps its own height instead of filling the page.
  layout->addStretch(1);
}

}  // namespace pos::app
