#include "platform/logic/print_painter.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <vector>

namespace pos::platform {

namespace {

QColor qcolor(Color c) { return QColor(c.r, c.g, c.b); }

QRectF qrect(const Rect& r) { return QRectF(r.left, r.top, r.width(), r.height()); }

QString resolve_family(const QString& face) {
  if (face.isEmpty() || QFontDatabase::hasFamily(face)) return face;
  static const char* const kStyles[] = {" ExtraBold", " SemiBold", " Semibold", " Bold",
                                        " Medium",    " Light",    " Black",    " Regular"};
  for (const char* style : kStyles) {
    const QString suffix = QString::fromLatin1(style);
    if (face.endsWith(suffix, Qt::CaseInsensitive)) {
      const QString family = face.left(face.size() - suffix.size());
      if (QFontDatabase::hasFamily(family)) return family;
    }
  }
  return face;  // Qt substitutes the nearest font, as any font mapper does
}

QTextOption text_option(unsigned flags) {
  Qt::Alignment align = Qt::AlignAbsolute;
  if (flags & kTextCenter)
    align |= Qt::AlignHCenter;
  else if (flags & kTextRight)
    align |= Qt::AlignRight;
  else
    align |= Qt::AlignLeft;
  const bool single = flags & kTextSingleLine;
  align |= (single && (flags & kTextVCenter)) ? Qt::AlignVCenter : Qt::AlignTop;
  QTextOption option(align);
  option.setTextDirection((flags & kTextRtlReading) ? Qt::RightToLeft : Qt::LeftToRight);
  // A word longer than the width breaks inside it rather than run past the edge.
  option.setWrapMode((flags & kTextWordBreak) && !single ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                         : QTextOption::NoWrap);
  return option;
}

// Qt's bidi pass splits numbers such as "0555-555-555" at the hyphens in a right-to-left line and
// prints the groups backwards; a left-to-right embedding keeps each such number whole. Only
// words made of digits and separators are touched: mixed codes keep their own ordering.
QString keep_numbers_whole(const QString& text) {
  static const QRegularExpression number(QStringLiteral(R"((?<!\S)\d+(?:[-/.:,+]\d+)+(?!\S))"));
  QString out;
  qsizetype last = 0;
  for (auto it = number.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    out += text.mid(last, m.capturedStart() - last);
    // The marks around the embedding keep it from joining neighbouring Latin text.
    out += QString(QChar(0x200F)) + QChar(0x202A) + m.captured() + QChar(0x202C) + QChar(0x200F);
    last = m.capturedEnd();
  }
  out += text.mid(last);
  return out;
}

QString text_for(const QString& text, unsigned flags) {
  if (!(flags & kTextSingleLine))
    return (flags & kTextRtlReading) ? keep_numbers_whole(text) : text;
  QString out = (flags & kTextRtlReading) ? keep_numbers_whole(text) : text;
  out.replace(QLatin1String("\r\n"), QLatin1String(" "));
  out.replace(QLatin1Char('\n'), QLatin1Char(' '));
  out.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return out;
}

}  // namespace

QFont PainterSurface::make_qfont(const Font& font) {
  // Resolving a face and measuring its cell is dear (the font database is searched each time),
  // and a document asks for the same few fonts line after line.
  struct Cached {
    Font key;
    QFont font;
  };
  thread_local std::vector<Cached> cache;
  for (const Cached& c : cache)
    if (c.key == font) return c.font;
  if (cache.size() >= 64) cache.clear();
  cache.push_back({font, build_qfont(font)});
  return cache.back().font;
}

QFont PainterSurface::build_qfont(const Font& font) {
  QFont f(resolve_family(font.face));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
  f.setStyleStrategy(QFont::PreferOutline);
  const int cell = std::max(1, font.height);
  f.setPixelSize(cell);
  // The height asked for is the whole character cell; Qt's pixel size is the em square.
  const QFontMetricsF fm(f);
  const double got = fm.ascent() + fm.descent();
  if (got > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(cell * cell / got))));
  return f;
}

bool PainterSurface::begin_painting(QPaintDevice* device) {
  if (!painter_.begin(device)) return false;
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  painter_.setBackgroundMode(Qt::OpaqueMode);
  painter_.setBackground(qcolor(bk_color_));
  if (!font_.face.isEmpty()) painter_.setFont(qfont_);
  apply_pen();
  apply_brush();
  return true;
}

void PainterSurface::end_painting() {
  if (painter_.isActive()) painter_.end();
}

void PainterSurface::require_page() const {
  if (!painter_.isActive()) throw PrintError("Drawing outside a started page");
}

Font PainterSurface::select_font(const Font& font) {
  Font old = font_;
  font_ = font;
  qfont_ = make_qfont(font);
  if (painter_.isActive()) painter_.setFont(qfont_);
  return old;
}

Pen PainterSurface::select_pen(const Pen& pen) {
  Pen old = pen_;
  pen_ = pen;
  apply_pen();
  return old;
}

Brush PainterSurface::select_brush(const Brush& brush) {
  Brush old = brush_;
  brush_ = brush;
  apply_brush();
  return old;
}

void PainterSurface::apply_pen() {
  if (!painter_.isActive()) return;
  if (pen_.style == Pen::Style::Null) {
    painter_.setPen(Qt::NoPen);
  } else {
    QPen p(qcolor(pen_.color));
    p.setWidth(std::max(1, pen_.width));
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(p);
  }
}

void PainterSurface::apply_brush() {
  if (!painter_.isActive()) return;
  if (brush_.style == Brush::Style::Hollow)
    painter_.setBrush(Qt::NoBrush);
  else
    painter_.setBrush(qcolor(brush_.color));
}

void PainterSurface::set_text_color(Color color) { text_color_ = color; }

void PainterSurface::set_bk_color(Color color) {
  bk_color_ = color;
  if (painter_.isActive()) painter_.setBackground(qcolor(color));
}

void PainterSurface::draw_text(const QString& text, const Rect& rect, unsigned flags) {
  require_page();
  painter_.save();
  painter_.setPen(qcolor(text_color_));
  painter_.setFont(qfont_);
  if (!(flags & kTextNoClip)) painter_.setClipRect(qrect(rect), Qt::IntersectClip);
  painter_.drawText(qrect(rect), text_for(text, flags), text_option(flags));
  painter_.restore();
}

int PainterSurface::measure_text_height(const QString& text, const Rect& rect, unsigned flags) {
  const QFontMetricsF fm(qfont_);
  if (flags & kTextSingleLine) return static_cast<int>(std::ceil(fm.height()));
  // Laid out as draw_text lays it out (the same text, wrap mode and line steps), so a measured
  // text takes exactly the lines it is given.
  QString laid = text_for(text, flags);
  laid.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
  laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
  const double width = std::max(1, rect.width());
  // A line that fits takes one line: most do, and laying a text out costs more than its width.
  if (!laid.contains(QChar::LineSeparator) && fm.horizontalAdvance(laid) <= width)
    return static_cast<int>(std::ceil(fm.height()));
  QTextLayout layout(laid, qfont_);
  layout.setTextOption(text_option(flags));
  const double leading = fm.leading();
  double height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    height = std::ceil(height + leading);
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  return static_cast<int>(std::ceil(std::max(height, fm.height())));
}

void PainterSurface::move_to(int x, int y) { pos_ = QPointF(x, y); }

void PainterSurface::line_to(int x, int y) {
  require_page();
  const QPointF to(x, y);
  if (pen_.style != Pen::Style::Null) painter_.drawLine(pos_, to);
  pos_ = to;
}

void PainterSurface::rectangle(const Rect& rect) {
  require_page();
  painter_.drawRect(qrect(rect));
}

void PainterSurface::fill_solid(const Rect& rect) {
  require_page();
  painter_.fillRect(qrect(rect), qcolor(bk_color_));
}

void PainterSurface::set_stretch_smooth() {
  smooth_ = true;
  if (painter_.isActive()) painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void PainterSurface::stretch_image(const QImage& image, const Rect& rect) {
  require_page();
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
  painter_.drawImage(qrect(rect), image);
}

}  // namespace pos::platform
