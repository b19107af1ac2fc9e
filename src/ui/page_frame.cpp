/*
 * Builds the pieces pages have in common: a themed background, a refusal label and a see-through
 * scroll area. The style sheets written here select by type or object name, which keeps a
 * background from spreading to child widgets. What is created gets a Qt parent, which deletes it.
 */
#include "ui/page_frame.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "core/translator.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos {

void set_page_background(QWidget* page, const char* object_name) {
  // Must come before the style is built, since the selector reads the name back from the page.
  page->setObjectName(QString::fromLatin1(object_name));
  // Without this attribute a QWidget subclass does not paint a style sheet background.
  page->setAttribute(Qt::WA_StyledBackground);
  set_themed_style(
      page,
      QStringLiteral("QWidget#") + page->objectName() + QStringLiteral(" { background: %1; }"),
      {ColorPair("#f8f9fa", "#1a1a1a")});
}

QLabel* add_refusal_notice(QWidget* page) {
  // A layout already on the page must be a QVBoxLayout, as the cast is unchecked.
  auto* layout = page->layout() ? static_cast<QVBoxLayout*>(page->layout()) : new QVBoxLayout(page);
  auto* notice = new QLabel(_(QStringLiteral("users_page_no_permission")), page);
  notice->setFont(cairo_font(16, true));
  notice->setAlignment(Qt::AlignCenter);
  notice->setWordWrap(true);
  ui_style::set_text_color(notice, ColorPair("#2c3e50", "#ecf0f1"));
  layout->addWidget(notice, 1);
  return notice;
}

ScrollFrame transparent_scroll(QWidget* parent, const QString& area_name,
                               const QString& inner_name) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(area_name);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  auto* inner = new QWidget(scroll);
  inner->setObjectName(inner_name);
  inner->setStyleSheet(QStringLiteral("QWidget#%1 { background: transparent; }").arg(inner_name));
  scroll->setWidget(inner);
  // The viewport lies between the area and the inner widget; filling itself, it would hide the
  // parent's background.
  scroll->viewport()->setAutoFillBackground(false);
  return {scroll, inner};
}

}  // namespace pos
