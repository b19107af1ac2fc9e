/*
 * Draws a small one-colour figure, picked by a text name, on a transparent image larger than the
 * icon will be shown. paint_stat_icon checks its input, derives the canvas side and then the
 * stroke width from the size, and gives both to a Figure, which turns fractions into pixels.
 * draw_kind chooses the shapes by name and calls the Figure for them. Each shape sets its own pen
 * and brush, so the order of calls decides only what lies on top.
 */
#include "reports/logic/stat_icon_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace pos::reports {

namespace {

// Coordinates are fractions of the canvas side.
class Figure {
 public:
  Figure(QPainter& p, double side, double stroke, const QColor& color)
      : p_(p), s_(side), lw_(stroke), color_(color) {}

  // Outlines lie inside their box, as the figures were drawn for.
  void ellipse(double x0, double y0, double x1, double y1) {
    stroke_pen();
    p_.drawEllipse(inset(x0, y0, x1, y1));
  }
  void rounded(double x0, double y0, double x1, double y1, double radius) {
    stroke_pen();
    p_.drawRoundedRect(inset(x0, y0, x1, y1), radius * s_, radius * s_);
  }
  void line(double x0, double y0, double x1, double y1) {
    stroke_pen();
    p_.drawLine(QPointF(x0 * s_, y0 * s_), QPointF(x1 * s_, y1 * s_));
  }
  void polyline(std::initializer_list<QPointF> points) {
    stroke_pen();
    QPolygonF poly;
    for (const QPointF& pt : points) poly << QPointF(pt.x() * s_, pt.y() * s_);
    p_.drawPolyline(poly);
  }
  // Degrees from 3 o'clock, clockwise on screen.
  void arc(double x0, double y0, double x1, double y1, double start, double end) {
    stroke_pen();
    // QPainter::drawArc counts in sixteenths of a degree and runs counter-clockwise for positive
    // values, so both numbers are negated. An arc from 90 to 340 gets a start of -1440 and a span
    // of -4000: it begins at 6 o'clock and sweeps 250 degrees clockwise.
    const int a = static_cast<int>(-start * 16);
    const int span = static_cast<int>(-(end - start) * 16);
    p_.drawArc(inset(x0, y0, x1, y1), a, span);
  }
  void triangle(QPointF a, QPointF b, QPointF c) {
    // Without this, the pen of an earlier outline would widen the filled shape by half a stroke
    // beyond its corners.
    p_.setPen(Qt::NoPen);
    p_.setBrush(color_);
    p_.drawPolygon(QPolygonF{QPointF(a.x() * s_, a.y() * s_), QPointF(b.x() * s_, b.y() * s_),
                             QPointF(c.x() * s_, c.y() * s_)});
  }

 private:
  void stroke_pen() {
    p_.setPen(QPen(color_, lw_, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p_.setBrush(Qt::NoBrush);
  }
  QRectF inset(double x0, double y0, double x1, double y1) const {
    // A pen is centred on its path, so half its width would fall outside the box. With a side of
    // 96 and a stroke of 6, the span 0.10 to 0.90 shrinks from 9.6..86.4 to 12.6..83.4.
    const double h = lw_ / 2.0;
    return QRectF(QPointF(x0 * s_ + h, y0 * s_ + h), QPointF(x1 * s_ - h, y1 * s_ - h));
  }

  QPainter& p_;
  double s_;
  double lw_;
  QColor color_;
};

void draw_kind(Figure& f, const QString& kind, double s) {
  if (kind == QLatin1String("money")) {
    f.ellipse(0.15, 0.30, 0.65, 0.80);
    f.ellipse(0.35, 0.15, 0.85, 0.65);
  } else if (kind == QLatin1String("invoice")) {
    f.rounded(0.22, 0.08, 0.78, 0.92, 0.06);
    for (int i = 0; i < 3; ++i) {
      // The side cancels out, which leaves the fractions 0.32, 0.50 and 0.68 up to rounding.
      const double y = ((s * 0.32) + ((i * s) * 0.18)) / s;
      f.line(0.34, y, 0.66, y);
    }
  } else if (kind == QLatin1String("cart")) {
    f.polyline(
        {{0.12, 0.18}, {0.28, 0.18}, {0.38, 0.62}, {0.85, 0.62}, {0.92, 0.30}, {0.34, 0.30}});
    f.ellipse(0.40, 0.72, 0.52, 0.84);
    f.ellipse(0.68, 0.72, 0.80, 0.84);
  } else if (kind == QLatin1String("return")) {
    f.arc(0.15, 0.15, 0.85, 0.85, 90, 340);
    f.triangle({0.13, 0.30}, {0.32, 0.13}, {0.36, 0.40});
  } else if (kind == QLatin1String("cash")) {
    f.rounded(0.08, 0.28, 0.92, 0.72, 0.06);
    f.ellipse(0.38, 0.38, 0.62, 0.62);
  } else if (kind == QLatin1String("card")) {
    f.rounded(0.08, 0.20, 0.92, 0.80, 0.08);
    f.line(0.08, 0.42, 0.92, 0.42);
  } else if (kind == QLatin1String("note")) {
    f.rounded(0.22, 0.08, 0.78, 0.92, 0.06);
    f.line(0.34, 0.36, 0.66, 0.36);
    f.line(0.34, 0.52, 0.66, 0.52);
    f.line(0.34, 0.68, 0.56, 0.68);
  } else if (kind == QLatin1String("split")) {
    f.line(0.10, 0.30, 0.90, 0.70);
    f.line(0.10, 0.70, 0.90, 0.30);
  } else if (kind == QLatin1String("expense")) {
    f.ellipse(0.15, 0.15, 0.85, 0.85);
    f.line(0.35, 0.65, 0.65, 0.35);
  } else if (kind == QLatin1String("profit")) {
    f.polyline({{0.10, 0.78}, {0.38, 0.48}, {0.56, 0.62}, {0.86, 0.20}});
    f.triangle({0.74, 0.18}, {0.88, 0.18}, {0.86, 0.32});
  } else {
    f.ellipse(0.10, 0.10, 0.90, 0.90);
  }
}

}  // namespace

int stat_icon_canvas_size(int size) { return size * kStatIconSupersample; }

// Integer division: a canvas of 96 gives 6, while one of 24 gives 1 and is raised to 2.
int stat_icon_stroke_width(int canvas_size) { return std::max(2, canvas_size / 14); }

QImage paint_stat_icon(const QString& kind, const QColor& color, int size) {
  if (!color.isValid()) throw std::invalid_argument("unknown colour");
  if (size < 1) throw std::invalid_argument("icon size below one pixel");
  const int side = stat_icon_canvas_size(size);
  QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, which would show wherever no figure is drawn.
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  Figure figure(painter, side, stat_icon_stroke_width(side), color);
  draw_kind(figure, kind, side);
  // Painting ends before the image is returned, so no painter is still active on it when it is
  // handed over.
  painter.end();
  return canvas;
}

}  // namespace pos::reports
