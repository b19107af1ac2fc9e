/*
 * Builds a card of fixed height from two stacked labels and paints its background through a style
 * sheet. The constructor colours it through set_color(), the same path a later change takes.
 */
#include "reports/zakat_card.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"

namespace pos::reports {

ZakatCard::ZakatCard(QWidget* parent, const QString& value, const QString& title,
                     const QString& color)
    : QFrame(parent) {
  setObjectName(QStringLiteral("zakat_card"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 10, 6, 5);
  column->setSpacing(5);
  // Room for a title of two lines and the value, in the lines of their fonts.
  const QFont title_font = cairo_font(14, true);
  const QFont value_font = cairo_font(22, true);
  // The terms are top margin, spacing, bottom margin, two title lines and the value. Font heights
  // of 27 and 42 give 20 + 54 + 42 = 116, so 120 holds; 30 and 46 give 126 and the card grows.
  setFixedHeight(std::max(120, 10 + 5 + 5 + 2 * QFontMetrics(title_font).height() +
                                   QFontMetrics(value_font).height()));
  title_ = new QLabel(ic(title), this);
  title_->setFont(title_font);
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  title_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  column->addWidget(title_);
  value_ = new QLabel(value, this);
  value_->setFont(value_font);
  value_->setAlignment(Qt::AlignCenter);
  value_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  column->addWidget(value_, 1);
  set_color(color);
}

void ZakatCard::set_value(const QString& value) { value_->setText(value); }

// The selector uses the object name set in the constructor; under another name the frame would
// lose its background.
void ZakatCard::set_color(const QString& color) {
  color_ = color;
  setStyleSheet(
      QStringLiteral("QFrame#zakat_card { background: %1; border-radius: 10px; }").arg(color));
}

QString ZakatCard::value_text() const { return value_->text(); }
QString ZakatCard::title_text() const { return title_->text(); }

}  // namespace pos::reports
