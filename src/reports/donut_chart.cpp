/*
 * Paints a ring by drawing full pie slices and covering their middle with a disc in the background
 * colour, then writes the total and the currency symbol on the disc. The constructor fixes the
 * slices and both texts; paintEvent redraws them for the widget's current size. Coordinates are
 * written for a 420-pixel square and multiplied by one factor, so the shapes shrink together.
 */
#include "reports/donut_chart.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "reports/report_colors.h"
#include "ui/colors.h"
#include "ui/fonts.h"

namespace pos::reports {

namespace {

constexpr int kDesignSize = 420;
const ColorPair kAmountText("#2c3e50", "#ecf0f1");
const ColorPair kCurrencyText("#7f8c8d", "#bdc3c7");
constexpr int kLeastSize = 150;

// Qt counts pie angles in sixteenths of a degree, counter-clockwise, as the slices do.
int sixteenths(double degrees) { return static_cast<int>(std::lround(degrees * 16.0)); }

// The font at `point_size` times `scale`, smaller still when the text would pass `width`.
QFont fitted_font(const QString& text, int point_size, bool bold, double scale, double width) {
  // Goes down a point at a time but never under 6, so a very long text can still pass the width.
  // In a 150-pixel square the scale is about 0.357: size 13 rounds to 5 and is raised to 6.
  QFont font = cairo_font(std::max(6, static_cast<int>(std::lround(point_size * scale))), bold);
  while (font.pointSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > width)
    font.setPointSize(font.pointSize() - 1);
  return font;
}

}  // namespace

DonutChart::DonutChart(QWidget* parent, DonutLayout layout)
    : QWidget(parent), layout_(std::move(layout)) {
  setObjectName(QStringLiteral("donut_chart"));
  // Read from the member, since the parameter has already been moved from.
  amount_text_ = format_amount(layout_.total);
  currency_text_ = get_currency_symbol();
  setMinimumSize(kLeastSize, kLeastSize);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize DonutChart::sizeHint() const { return {kDesignSize, kDesignSize}; }

void DonutChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A 600 by 300 widget gives side 300, s about 0.714 and a shift of 150 to the right; from 420 by
  // 420 upwards s stays 1.
  const int side = std::min({width(), height(), kDesignSize});
  const double s = side / static_cast<double>(kDesignSize);
  p.translate((width() - side) / 2.0, (height() - side) / 2.0);
  // The frame's own fill, resolved at each paint, so the square and the hole follow the mode.
  const QColor ground = resolve_qcolor(kReportFill);
  p.fillRect(QRectF(0, 0, side, side), ground);

  const QRectF ring(35 * s, 35 * s, 350 * s, 350 * s);
  // Outlines in the ground colour part neighbouring slices. The painter is only translated, so
  // this width stays 3 at every size.
  p.setPen(QPen(ground, 3));
  for (const DonutSlice& slice : layout_.slices) {
    p.setBrush(slice.color);
    p.drawPie(ring, sixteenths(slice.start_degrees), sixteenths(slice.sweep_degrees));
  }
  // Must follow the slices, which reach the centre. A hole of radius 92 in a ring of radius 175
  // leaves a band 83 wide, before scaling.
  p.setPen(Qt::NoPen);
  p.setBrush(ground);
  p.drawEllipse(QRectF(118 * s, 118 * s, 184 * s, 184 * s));

  // Narrower than the 184 of the hole, so the fitted texts keep off the ring.
  const double text_width = 170 * s;
  p.setPen(resolve_qcolor(kAmountText));
  p.setFont(fitted_font(amount_text_, 18, true, s, text_width));
  p.drawText(QRectF(210 * s - text_width / 2, 176 * s, text_width, 40 * s), Qt::AlignCenter,
             amount_text_);
  p.setPen(resolve_qcolor(kCurrencyText));
  p.setFont(fitted_font(currency_text_, 13, false, s, text_width));
  p.drawText(QRectF(210 * s - text_width / 2, 211 * s, text_width, 30 * s), Qt::AlignCenter,
             currency_text_);
}

}  // namespace pos::reports
