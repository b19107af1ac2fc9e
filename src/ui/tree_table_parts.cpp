/*
 * Draws and measures the visible parts of the table: header backdrop, column dividers, scroll bar,
 * body and cells. Dividers keep no drag state and pass screen positions on to the table, while the
 * delegate takes rows, texts and registrations from the model each time it paints or answers a
 * tool tip. Measuring, painting and button placement share the same padding constants and
 * rectangle helpers, so the width asked for a cell matches what is later drawn in it. Two caches
 * avoid repeated work: laid-out texts in the delegate and the rendered groove in the scroll bar.
 */
#include "ui/tree_table_parts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTextOption>
#include <QToolTip>
#include <cmath>

#include "ui/custom_tree_table.h"

namespace pos {
namespace {

const ColorPair kDividerLineColor{"#d5d5d5", "#3a3a3a"};
constexpr int kButtonRadius = 6;
// The gap between a button and the cell's edge, while kButtonTextPad lies inside the button,
// beside its text. Both enter the measured width and the drawn rectangle, so a change here moves
// the two together.
constexpr int kButtonPadX = 4;
constexpr int kButtonTextPad = 12;
constexpr int kCellTextPad = 4;

// A cell's button: as wide as its text and padding, never past the cell's own padding.
QRect button_rect(const QRect& cell, int row_height, int text_advance) {
  // The height follows the row but stays at 22 or more: a row of 35 gives 23. The width is at
  // least that height, so a short text still gets a square button. With a text of 50 the button is
  // 74 wide; in a cell of 60 it is held to 52.
  const int h = std::max(22, row_height - 12);
  const int w = std::min(std::max(text_advance + 2 * kButtonTextPad, h),
                         std::max(0, cell.width() - 2 * kButtonPadX));
  return QRect(cell.x() + (cell.width() - w) / 2, cell.y() + (cell.height() - h) / 2, w, h);
}

// Laid-out texts kept per font: a few screens of a wide table.
constexpr qsizetype kMaxLaidOutTexts = 2048;

}  // namespace

TreeTableHeader::TreeTableHeader(CustomTreeTable* table, QWidget* parent)
    : QWidget(parent), table_(table) {}

void TreeTableHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(resolve_qcolor(table_->options().header_fg_color));
  p.drawRoundedRect(QRectF(rect()), 6, 6);
}

TreeTableDivider::TreeTableDivider(CustomTreeTable* table, int left_idx, QWidget* parent)
    : QWidget(parent), table_(table), left_idx_(left_idx) {
  // The cursor shows that the strip can be dragged sideways, as the line painted in it is only two
  // pixels wide.
  setCursor(Qt::SizeHorCursor);
}

void TreeTableDivider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The line takes 60% of the height and is centred: a divider 40 high gets a line of 24 starting
  // at 8.
  const int line_h = static_cast<int>(height() * 0.6);
  const QRect line((width() - 2) / 2, (height() - line_h) / 2, 2, line_h);
  p.fillRect(line, resolve_qcolor(kDividerLineColor));
}

// Passes the pointer's screen x rather than a position within the divider, because drag widths are
// measured from the press and must not depend on where the divider itself stands by then. Other
// buttons keep the default handling.
void TreeTableDivider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  table_->_on_divider_press(left_idx_, event->globalPosition().x());
  event->accept();
}

void TreeTableDivider::mouseMoveEvent(QMouseEvent* event) {
  // A move event reports no single button as its cause, so the held buttons are tested here,
  // unlike in the press and release handlers.
  if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  table_->_on_divider_drag(left_idx_, event->globalPosition().x());
  event->accept();
}

void TreeTableDivider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  table_->_on_divider_release();
  event->accept();
}

namespace {

// A picture that covers every pixel is kept without alpha: the raster engine then copies it
// line by line, where a picture with alpha is blended through its worker threads.
QPixmap opaque_if_covered(const QPixmap& picture) {
  // One known 32-bit layout lets each scan line be read as QRgb values, whatever format the pixmap
  // had.
  const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // A single pixel that is not fully opaque is enough to hand back the original picture with
      // its alpha.
      if (qAlpha(line[x]) != 255) return picture;
    }
  }
  QPixmap opaque = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
  // The ratio has to match the source picture's, or the groove would be drawn at another logical
  // size on a scaled screen.
  opaque.setDevicePixelRatio(picture.devicePixelRatio());
  return opaque;
}

}  // namespace

// The style a TreeTableScrollBar would have had, except that the groove comes from the bar's
// kept picture: the bar's own paint builds the option (hover, pressed part), so the picture
// and the parts drawn over it are exactly what the style draws.
class GrooveKeepingStyle : public QProxyStyle {
 public:
  // Creates a new style of the application's kind by name, because a proxy style takes ownership
  // of the base it is given and must not own the application's own instance.
  GrooveKeepingStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  // Splits a scroll bar's paint in two: the groove comes from the kept pixmap, rendered again only
  // when its key changes, and the remaining parts are drawn live on top.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const auto* bar = qobject_cast<const TreeTableScrollBar*>(widget);
    // Other controls, other widgets and paints without a groove go straight to the base style. So
    // does an empty rectangle, which would give a pixmap with no pixels.
    if (control != CC_ScrollBar || !slider || !bar || !(option->subControls & SC_ScrollBarGroove) ||
        option->rect.isEmpty()) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    // The style receives the widget as const, yet the kept picture lives in the bar, so the cast
    // is what allows it to be refreshed during a paint.
    auto* keeper = const_cast<TreeTableScrollBar*>(bar);
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The key holds the inputs the picture was rendered from: size, states, palette, pixel ratio
    // and base style. An input left out of it would leave an outdated groove on screen after that
    // input changed.
    const TreeTableScrollBar::GrooveKey key{option->rect.size(),
                                            static_cast<int>(option->state),
                                            static_cast<int>(option->activeSubControls),
                                            option->palette.cacheKey(),
                                            ratio,
                                            baseStyle()};
    if (keeper->groove_.isNull() || !(keeper->groove_key_ == key)) {
      // The pixmap is sized in device pixels: a groove of 10 by 100 at a ratio of 1.5 becomes 15
      // by 150, so it stays sharp.
      QPixmap picture(QSizeF(option->rect.size() * ratio).toSize());
      picture.setDevicePixelRatio(ratio);
      // A new pixmap has undefined content. Clearing it also lets opaque_if_covered tell the
      // pixels the style painted from those it left out.
      picture.fill(Qt::transparent);
      QPainter p(&picture);
      // The style draws at the option's own position, so that corner is shifted to the pixmap's
      // origin.
      p.translate(-option->rect.topLeft());
      QStyleOptionSlider groove = *slider;
      groove.subControls = SC_ScrollBarGroove;
      QProxyStyle::drawComplexControl(control, &groove, &p, widget);
      // Painting must end before the picture is read back and converted.
      p.end();
      keeper->groove_ = opaque_if_covered(picture);
      keeper->groove_key_ = key;
      ++keeper->groove_renders_;
    }
    painter->drawPixmap(option->rect.topLeft(), keeper->groove_);
    QStyleOptionSlider rest = *slider;
    // Without removing the groove here, the style would paint it a second time over the kept
    // picture.
    rest.subControls &= ~SC_ScrollBarGroove;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
  }
};

TreeTableScrollBar::TreeTableScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), groove_style_(std::make_unique<GrooveKeepingStyle>()) {
  // QWidget::setStyle does not take ownership, so the bar's unique_ptr keeps the style alive.
  setStyle(groove_style_.get());
}

// The widget holds its style through a guarded pointer, so the style may go first.
TreeTableScrollBar::~TreeTableScrollBar() = default;

// Only the width is fixed, to the constant the table uses for the bar; the height remains the
// style's.
QSize TreeTableScrollBar::sizeHint() const {
  QSize size = QScrollBar::sizeHint();
  size.setWidth(CustomTreeTable::SCROLLBAR_COMPENSATE_PX);
  return size;
}

TreeTableBody::TreeTableBody(QWidget* parent) : QTableView(parent) {}

// Runs a pending layout now instead of on a later event-loop turn, then updates the scroll bars
// and headers. The order matters, as the geometry is worked out from the finished layout.
void TreeTableBody::sync_layout() {
  executeDelayedItemsLayout();
  updateGeometries();
}

void TreeTableBody::set_backdrop(const ColorPair& color) {
  // Both colours must be opaque, because the appearance mode may change without another call here.
  // The attribute tells Qt not to clear the viewport before a paint, so with a translucent colour
  // old pixels would show through.
  const bool opaque = to_qcolor(color.light).alpha() == 255 && to_qcolor(color.dark).alpha() == 255;
  backdrop_ = opaque ? std::optional<ColorPair>(color) : std::nullopt;
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
  viewport()->update();
}

void TreeTableBody::paintEvent(QPaintEvent* event) {
  // The painter lives only in this block: QTableView opens its own on the viewport, and a device
  // takes one active painter at a time.
  if (backdrop_) {
    // Resolved on each paint, so a change of appearance mode shows at once.
    QPainter painter(viewport());
    painter.fillRect(event->rect(), resolve_qcolor(*backdrop_));
  }
  QTableView::paintEvent(event);
}

TreeTableDelegate::TreeTableDelegate(CustomTreeTable* table, QObject* parent)
    : QStyledItemDelegate(parent), table_(table) {
  // Texts are inserted at the default cost of 1, so the limit is a number of texts, and it applies
  // to each cache separately.
  for (TextCache& cache : caches_) cache.texts.setMaxCost(kMaxLaidOutTexts);
}

// Takes the divider's strip off the right of a cell, except in the last column, which has no
// divider after it. Painting, cut tests and button placement all go through it, so they agree on
// the usable width.
QRect TreeTableDelegate::content_rect(const QRect& cell, int column) const {
  QRect r = cell;
  if (column < table_->model()->columnCount() - 1)
    r.setWidth(r.width() - CustomTreeTable::DIVIDER_PX);
  return r;
}

// The two extra pixels are those that paint() leaves free above and below the row: a row height of
// 35 gives 37. The width of 1 says nothing about the cell's text.
QSize TreeTableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return QSize(1, table_->row_height() + 2);
}

// Gives the width a cell needs to show its text whole. An advance of 50 needs 60 as text and 84 on
// a button; in a cell of 84, button_rect has 76 to offer and the button takes its full 74.
int CustomTreeTable::cell_width_for(const QString& text, bool button) const {
  // The gap to the next cell is given besides the weights; a glyph may stand out a pixel past
  // its advance at either end.
  if (button) {
    const int advance = QFontMetrics(button_font_).horizontalAdvance(text);
    return advance + 2 * (kButtonTextPad + kButtonPadX) + 2;
  }
  return TreeTableDelegate::widest_line(QFontMetrics(cell_font_), text) + 2 * kCellTextPad + 2;
}

// A quick form of cell_width_for for printable ASCII: it adds up advances stored per character
// instead of measuring the string. Any other character, a line break included, hands the whole
// text to cell_width_for, which measures line by line.
int CustomTreeTable::measured_width(const QString& text, bool button) const {
  qreal advance = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 32 || u > 126) return cell_width_for(text, button);
    // The first index selects the cell or button font; in the second, a space is entry 0 and '~'
    // entry 94.
    advance += ascii_advances_[button][u - 32];
  }
  // The same padding as cell_width_for's.
  const int whole = static_cast<int>(std::ceil(advance));
  return button ? whole + 2 * (kButtonTextPad + kButtonPadX) + 2 : whole + 2 * kCellTextPad + 2;
}

int CustomTreeTable::heading_width_for(const QString& text) const {
  const QFontMetrics metrics(header_font_);
  int need = TreeTableDelegate::widest_line(metrics, text);
  // A heading that may wrap once needs its wider half at the best of its word breaks.
  if (model_->options().heading_lines > 1 && !text.contains(QLatin1Char('\n'))) {
    // Each space is tried as the one break, and the smallest of the wider halves wins: breaks
    // giving 30 and 70, or 60 and 40, lead to a need of 60.
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0;
         at = text.indexOf(QLatin1Char(' '), at + 1)) {
      need = std::min(need, std::max(metrics.horizontalAdvance(text.left(at)),
                                     metrics.horizontalAdvance(text.mid(at + 1))));
    }
  }
  return need + 2;
}

QRect TreeTableDelegate::text_room(const QRect& content) {
  return content.adjusted(kCellTextPad, 0, -kCellTextPad, 0);
}

// Lines are measured one by one, since the advance of the whole string would count them as if they
// stood side by side.
int TreeTableDelegate::widest_line(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// Returns the text unchanged when it fits, which is_cut relies on to detect a cut. Lines are
// fitted separately, and a line has no breaks left, so the recursion goes one level deep.
QString TreeTableDelegate::fitted_text(const QFontMetrics& metrics, const QString& text,
                                       int width) {
  if (text.contains(QLatin1Char('\n'))) {
    // Eliding the whole text would join its lines into one.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = fitted_text(metrics, line, width);
    return lines.join(QLatin1Char('\n'));
  }
  if (metrics.horizontalAdvance(text) <= width) return text;
  // The room is negative in a cell narrower than its padding, so it is raised to 0 here.
  const QString cut = metrics.elidedText(text, Qt::ElideRight, std::max(0, width));
  // Cells are laid out left to right: the ellipsis after an Arabic text would stand at its
  // right, before its first word, unless a right-to-left mark keeps it at the text's end.
  return text.isRightToLeft() ? cut + QChar(0x200F) : cut;
}

// Button columns yield an empty text, which makes is_cut false and so keeps tool tips off them.
// The column must be a displayed one, as the list is indexed without a check.
QString TreeTableDelegate::shown_text(const TableRow& row, int column) const {
  const QString& col = table_->model()->displaycolumns()[column];
  if (row.build->buttons.contains(col)) return {};
  return table_->model()->cell_text(row, column);
}

QFont TreeTableDelegate::shown_font(const TableRow&, int, int) const { return table_->cell_font(); }

QFont TreeTableDelegate::drawn_font(const QModelIndex& index, const QRect& cell) const {
  const TableRow* row = table_->model()->row_at(index.row());
  if (!row) return table_->cell_font();
  return shown_font(*row, index.column(), text_room(content_rect(cell, index.column())).width());
}

bool TreeTableDelegate::is_cut(const QModelIndex& index, const QRect& cell) const {
  const TableRow* row = table_->model()->row_at(index.row());
  if (!row) return false;
  const QString text = shown_text(*row, index.column());
  if (text.isEmpty()) return false;
  const int room = text_room(content_rect(cell, index.column())).width();
  // A text of several lines is drawn line under line: each line must fit, and all of them.
  const QFontMetrics metrics(shown_font(*row, index.column(), room));
  const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
  // Besides the width, the stacked lines must fit the height: three lines with a spacing of 15
  // take 45 and are cut in a cell of 37.
  return fitted_text(metrics, text, room) != text || widest_line(metrics, text) > room ||
         (lines > 1 && metrics.lineSpacing() * lines > cell.height());
}

// Shows the whole text as a tool tip only where the cell cuts it. Otherwise any tip still open
// from another cell is hidden, and the event counts as handled.
bool TreeTableDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (!event || !view || event->type() != QEvent::ToolTip)
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  const TableRow* row = table_->model()->row_at(index.row());
  if (!row || !is_cut(index, option.rect)) {
    QToolTip::hideText();
    return true;
  }
  // The rectangle is in viewport coordinates, so the viewport goes with it; Qt hides the tip once
  // the pointer leaves that area.
  QToolTip::showText(event->globalPos(), shown_text(*row, index.column()), view->viewport(),
                     option.rect);
  return true;
}

// Repeats the geometry of paint(): the same free pixel above and below, the same content
// rectangle, and the row height the row was built with. A change to one must be made in the other,
// or the returned rectangle would no longer cover the drawn button. The result is empty for a
// missing row or a column without a button.
std::vector<TreeTableDelegate::CellButton> TreeTableDelegate::cell_buttons(
    const QModelIndex& index, const QRect& cell_rect) const {
  const TableRow* row = table_->model()->row_at(index.row());
  if (!row) return {};
  const QString& col = table_->model()->displaycolumns().value(index.column());
  if (!row->build->buttons.contains(col)) return {};
  const QRect cell = content_rect(cell_rect.adjusted(0, 1, 0, -1), index.column());
  const QString text = table_->model()->cell_text(*row, index.column());
  const QFont& font = table_->button_font();
  return {{button_rect(cell, row->build->row_height, QFontMetrics(font).horizontalAdvance(text)),
           text, font}};
}

// Returns the cached layout of a text, building it on first use. The cache owns the result, so the
// reference holds only until a later call evicts or clears it; don't keep it across another call
// for the same cache.
const TreeTableDelegate::LaidOutText& TreeTableDelegate::laid_out(QPainter* painter,
                                                                  const QString& text,
                                                                  bool button) const {
  // Cell and button texts have separate caches because their fonts can differ: with a shared one,
  // each switch between them during a paint would empty it.
  TextCache& cache = caches_[button ? 1 : 0];
  const QFont& font = painter->font();
  if (cache.font != font || cache.direction != painter->layoutDirection()) {
    cache.texts.clear();
    cache.font = font;
    cache.direction = painter->layoutDirection();
  }
  if (const LaidOutText* known = cache.texts.object(text)) return *known;
  auto* laid_ptr = new LaidOutText;
  LaidOutText& laid = *laid_ptr;
  laid.advance = QFontMetrics(font).horizontalAdvance(text);
  for (const QChar c : text) {
    if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator) {
      // Texts with line breaks or tabs keep only their advance here; draw_text gives them to
      // QPainter::drawText instead.
      laid.plain = false;
      break;
    }
  }
  if (laid.plain) {
    laid.text.setText(text);
    laid.text.setTextFormat(Qt::PlainText);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(painter->layoutDirection());
    laid.text.setTextOption(option);
    laid.text.setPerformanceHint(QStaticText::ModerateCaching);
    laid.text.prepare(QTransform(), font);
  }
  // The cache takes ownership. An insert costs 1, well under the limit, so the new entry itself is
  // kept and the reference stays valid on return.
  cache.texts.insert(text, laid_ptr);
  return laid;
}

// Places the laid-out text in `rect` as QPainter::drawText(rect, align, text) would.
void TreeTableDelegate::draw_text(QPainter* painter, const QRect& rect, Qt::Alignment align,
                                  const QString& text, const LaidOutText& laid) const {
  if (!laid.plain) {
    painter->drawText(rect, static_cast<int>(align), text);
    return;
  }
  const QSizeF size = laid.text.size();
  // In a right-to-left layout, left and right alignment swap, as they do in drawText.
  const Qt::Alignment visual = QStyle::visualAlignment(painter->layoutDirection(), align);
  qreal x = rect.x();
  if (visual & Qt::AlignRight) {
    // For a text of 40 in a rectangle of 100 starting at 10, x is 70 when right-aligned, 40 when
    // centred and 10 otherwise.
    x = rect.x() + rect.width() - size.width();
  } else if (visual & Qt::AlignHCenter) {
    x = rect.x() + (rect.width() - size.width()) / 2;
  }
  // Static text is always centred vertically, which matches the alignments paint() passes.
  const qreal y = rect.y() + (rect.height() - size.height()) / 2;
  painter->drawStaticText(QPointF(x, y), laid.text);
}

void TreeTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const TreeTableModel* model = table_->model();
  const TableRow* row = model->row_at(index.row());
  if (!row) return;
  // Index into the row's colour pairs, which were resolved for both modes when its paint was
  // built: 0 is light, 1 is dark.
  const int mode = is_dark_mode() ? 1 : 0;
  // The row frame keeps a pixel free above and below, as rows are stacked with space between.
  const QRect frame = option.rect.adjusted(0, 1, 0, -1);
  const QColor bg = row->highlighted ? resolve_qcolor(table_->options().select_color)
                                     : row->paint->bg_qcolor[mode];
  // Fills the full frame, divider strip included, so the row's background runs on without gaps
  // between columns.
  painter->fillRect(frame, bg);

  const QString& col = model->displaycolumns()[index.column()];
  const QString text = model->cell_text(*row, index.column());
  const QRect cell = content_rect(frame, index.column());
  // The view's painter is shared by the cells, so clip, font, pen and brush must be restored
  // before the next one. The clip keeps long content out of the neighbouring cell.
  painter->save();
  painter->setClipRect(cell);
  const auto button = row->build->buttons.constFind(col);
  if (button != row->build->buttons.constEnd()) {
    painter->setFont(table_->button_font());
    const LaidOutText& laid = laid_out(painter, text, true);
    const QRect br = button_rect(cell, row->build->row_height, laid.advance);
    // This is the state of the item as the view reports it, not a test of the pointer against the
    // button's rectangle.
    const bool hover = option.state & QStyle::State_MouseOver;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(resolve_qcolor(hover ? button->hover_color : button->fg_color));
    painter->drawRoundedRect(QRectF(br), kButtonRadius, kButtonRadius);
    painter->setPen(resolve_qcolor(button->text_color));
    draw_text(painter, br, Qt::AlignCenter, text, laid);
  } else {
    painter->setFont(table_->cell_font());
    painter->setPen(row->paint->text_qcolor[mode]);
    const QString anchor = row->build->anchors.value(col);
    // Anchors other than "w" and "e", a missing one included, leave the text centred.
    Qt::Alignment align = Qt::AlignCenter;
    if (anchor == QLatin1String("w")) align = Qt::AlignLeft | Qt::AlignVCenter;
    if (anchor == QLatin1String("e")) align = Qt::AlignRight | Qt::AlignVCenter;
    const QRect room = text_room(cell);
    const LaidOutText& laid = laid_out(painter, text, false);
    // Only single-line texts are shortened: an advance of 120 in a room of 92 is cut. Texts with
    // breaks or tabs are drawn whole and trimmed by the clip.
    if (laid.plain && laid.advance > room.width()) {
      const QString cut = fitted_text(QFontMetrics(painter->font()), text, room.width());
      // The shortened text gets a cache entry of its own. This second look-up may evict the first,
      // so `laid` is not used after it.
      draw_text(painter, room, align, cut, laid_out(painter, cut, false));
    } else {
      draw_text(painter, room, align, text, laid);
    }
  }
  painter->restore();
}

}  // namespace pos
