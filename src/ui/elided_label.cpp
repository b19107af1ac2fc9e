#include "ui/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

namespace pos {

namespace {

QString laid_out(const QString& text, const QFont& font, int width, int max_lines) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (lines.size() == max_lines - 1) {
      // The last line holds the rest, cut to the width.
      const QString rest = text.mid(line.textStart()).simplified();
      lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString elide_to_lines(const QString& text, const QFont& font, int width, int max_lines) {
  if (text.isEmpty() || width <= 0 || max_lines <= 0) return text;
  // Broken and cut in fractions of a pixel, a line can come out a little wider than `width` and
  // the label would wrap it once more, past its height: narrower until every line fits.
  const QFontMetricsF fm(font);
  QString shown;
  for (int room = width; room > width / 2; --room) {
    shown = laid_out(text, font, room, max_lines);
    bool fits = true;
    for (const QString& line : shown.split(QLatin1Char('\n')))
      fits = fits && fm.horizontalAdvance(line) <= width;
    if (fits) break;
  }
  return shown;
}

ElidedLabel::ElidedLabel(const QString& text, int max_lines, QWidget* parent)
    : QLabel(parent), full_text_(text), max_lines_(max_lines) {
  setWordWrap(true);
  setProperty("pos_elides", true);
  refit();
}

void ElidedLabel::set_full_text(const QString& text) {
  full_text_ = text;
  refit();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  refit();
}

void ElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) refit();
}

void ElidedLabel::refit() {
  // Before the first layout the width is not known: the widest the label may be stands in.
  const int room = testAttribute(Qt::WA_Resized) && width() > 0 ? contentsRect().width()
                                                                : std::min(maximumWidth(), 10000);
  const QString shown = elide_to_lines(full_text_, font(), room, max_lines_);
  if (shown != text()) setText(shown);
  setToolTip(shown == full_text_ ? QString() : full_text_);
}

}  // namespace pos
