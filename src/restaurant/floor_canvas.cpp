/*
 * Draws tables, wall lines, handles and a marker as scene items and turns mouse input into
 * signals. Scene coordinates equal viewport pixels, because the scene rectangle follows the
 * viewport. A press is either stored in card_press_ or handle_drag_, or reported as floor_pressed;
 * moves shift just the drawn items, and the release emits the outcome. The rows and lines handed
 * in are not changed here, so the receiver of a drop has to keep the new position and render
 * again. Lines, handles and marker share one growing z counter, with the cards far above it.
 */
#include "restaurant/floor_canvas.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/translator.h"
#include "restaurant/logic/wall_lines.h"
#include "restaurant/restaurant_colors.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"

namespace pos::restaurant {

namespace {

// Cards and the empty hint lie above every drawn line, marker and handle.
constexpr qreal kCardLayer = 1e9;
// The pen width also counts in handle_at(): half of it on either side of a line covers a handle,
// so 4 means 2 pixels each way.
constexpr int kLineWidth = 4;
constexpr int kSelectedLineWidth = 5;
constexpr int kMarkerRadius = 5;

QPointF whole_pixels(QPointF p) { return QPointF(std::round(p.x()), std::round(p.y())); }

}  // namespace

// One table on the floor: a fixed-size card with the number above the seats.
class TableCardItem : public QGraphicsItem {
 public:
  // Both texts are prepared once from the row; a changed row needs a new card, which
  // render_tables() provides.
  explicit TableCardItem(RestaurantTable row) : row_(std::move(row)) {
    setPos(row_.pos_x, row_.pos_y);
    number_ = fix_arabic_bidi(QStringLiteral("🍽️ ") + row_.table_number);
    // A capacity of 4 gives the number, a space and the icon; a table without a capacity shows the
    // icon alone.
    seats_ = fix_arabic_bidi(
        (row_.capacity ? QString::number(*row_.capacity) + QStringLiteral(" ") : QString()) +
        QStringLiteral("👥"));
  }

  const RestaurantTable& row() const { return row_; }
  // Starts at 0,0, so pos() is the card's top left corner. Hit tests use this rectangle too, which
  // makes the area outside the rounded corners part of the card.
  QRectF boundingRect() const override { return QRectF(0, 0, TABLE_WIDTH, TABLE_HEIGHT); }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(resolve_qcolor(palette::primary), 2));
    painter->setBrush(resolve_qcolor(ColorPair("#ffffff", "#2b2b2b")));
    // The 2 pixel outline is centred on its path; pulling the path in by 1 keeps the stroke inside
    // boundingRect(), outside which Qt may leave traces when the card moves.
    painter->drawRoundedRect(boundingRect().adjusted(1, 1, -1, -1), 12, 12);

    const QFont number_font = cairo_font(15, true);
    const QFont seats_font = cairo_font(12);
    const QFontMetrics number_metrics(number_font);
    const QFontMetrics seats_metrics(seats_font);
    const int inner = TABLE_WIDTH - 8;
    const QRectF number_rect(4, 10, inner, number_metrics.height());
    const QRectF seats_rect(4, number_rect.bottom() + 2, inner, seats_metrics.height());
    painter->setFont(number_font);
    painter->setPen(resolve_qcolor(palette::primary));
    painter->drawText(number_rect, Qt::AlignHCenter | Qt::AlignTop,
                      number_metrics.elidedText(number_, Qt::ElideRight, inner));
    painter->setFont(seats_font);
    painter->setPen(resolve_qcolor(palette::muted));
    painter->drawText(seats_rect, Qt::AlignHCenter | Qt::AlignTop,
                      seats_metrics.elidedText(seats_, Qt::ElideRight, inner));
  }

 private:
  RestaurantTable row_;
  QString number_;
  QString seats_;
};

FloorCanvas::FloorCanvas(QWidget* parent) : QGraphicsView(parent) {
  setObjectName(QStringLiteral("floor"));
  // setScene() does not take ownership; the parent makes the scene, and the items in it, go with
  // the view.
  auto* floor_scene = new QGraphicsScene(this);
  setScene(floor_scene);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setRenderHint(QPainter::Antialiasing);
  setFocusPolicy(Qt::ClickFocus);
  // Chosen once: a later change of appearance does not recolour the floor.
  setBackgroundBrush(QColor(is_dark_mode() ? "#161616" : "#eef0f2"));
  setMinimumSize(0, 0);
  // Without tracking, moves arrive only while a button is held, and the pointer would not change
  // when hovering over a card.
  viewport()->setMouseTracking(true);
  floor_scene->setSceneRect(0, 0, 0, 0);
}

FloorCanvas::~FloorCanvas() = default;

void FloorCanvas::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  // Keeps the origin at the top left and one scene unit equal to one pixel.
  scene()->setSceneRect(0, 0, viewport()->width(), viewport()->height());
  // Placed while the floor had its first small size, the hint would stay cut at the left.
  place_empty_hint();
}

void FloorCanvas::place_empty_hint() {
  if (!empty_hint_) return;
  // A floor that has no size yet counts as 800 x 500.
  const int w = viewport()->width() > 0 ? viewport()->width() : 800;
  const int h = viewport()->height() > 0 ? viewport()->height() : 500;
  // The item is placed by its origin, so its own centre is subtracted. A hint box of 200 x 20
  // starting at 0,0 on an 800 x 500 floor lands at 300,240.
  empty_hint_->setPos(QPointF(w / 2, h / 2) - empty_hint_->boundingRect().center());
}

void FloorCanvas::render_tables(const std::vector<RestaurantTable>& tables) {
  // Ends a press in progress; otherwise the release would act on the rebuilt card with the same
  // id.
  card_press_.reset();
  // Deleting an item also takes it out of its scene.
  for (TableCardItem* card : cards_) delete card;
  cards_.clear();
  delete empty_hint_;
  empty_hint_ = nullptr;
  if (tables.empty()) {
    empty_hint_ =
        scene()->addSimpleText(fix_arabic_bidi(_("restaurant_tables_empty_hint")), cairo_font(14));
    empty_hint_->setBrush(resolve_qcolor(palette::muted));
    empty_hint_->setZValue(kCardLayer);
    place_empty_hint();
    return;
  }
  qreal z = kCardLayer;
  for (const RestaurantTable& row : tables) {
    auto* card = new TableCardItem(row);
    // Later cards (higher ids) lie on top of earlier ones.
    card->setZValue(++z);
    scene()->addItem(card);
    cards_.push_back(card);
  }
}

void FloorCanvas::render_lines(const std::vector<WallLine>& lines, std::optional<qint64> selected) {
  // A drag of a handle ends here as well, since the handles and lines it moves are about to be
  // replaced.
  handle_drag_.reset();
  for (QGraphicsLineItem* item : line_items_) delete item;
  line_items_.clear();
  line_order_.clear();
  clear_handles();
  for (const WallLine& line : lines) {
    // An id that is not among the lines highlights nothing and leaves the floor without handles.
    const bool is_selected = selected && *selected == line.id;
    const QColor color =
        is_selected ? resolve_qcolor(palette::danger) : resolve_qcolor(palette::wall_line);
    QPen pen(color, is_selected ? kSelectedLineWidth : kLineWidth);
    pen.setCapStyle(Qt::RoundCap);
    auto* item = scene()->addLine(QLineF(line.x1, line.y1, line.x2, line.y2), pen);
    // The counter is not reset between redraws, so redrawn lines lie above a marker shown earlier.
    item->setZValue(next_z());
    // Line ids have to be distinct: the hash holds one item for an id, and the next redraw deletes
    // through the hash.
    line_items_.insert(line.id, item);
    line_order_.push_back(line.id);
    // Drawn inside the loop on purpose: lines that follow get a higher z and cover the handles,
    // which handle_at() takes into account.
    if (is_selected) draw_handles(line);
  }
}

// Null while no line is selected.
QGraphicsEllipseItem* FloorCanvas::handle_item(LineEnd end) const {
  return end == LineEnd::start ? handle_start_ : handle_end_;
}

// The two handles exist together or not at all; handle_at() relies on this and tests just the
// start one.
void FloorCanvas::clear_handles() {
  delete handle_start_;
  delete handle_end_;
  handle_start_ = nullptr;
  handle_end_ = nullptr;
}

void FloorCanvas::draw_handles(const WallLine& line) {
  const auto handle = [this](double x, double y) {
    const int r = HANDLE_RADIUS;
    // The circle is drawn around the item's own origin, so pos() is its centre. Hit test, drag and
    // handle_centre() depend on that.
    auto* item = scene()->addEllipse(QRectF(-r, -r, 2 * r, 2 * r), QPen(QColor("white"), 1),
                                     resolve_qcolor(palette::primary));
    item->setPos(x, y);
    item->setZValue(next_z());
    return item;
  };
  handle_start_ = handle(line.x1, line.y1);
  // The end handle lies above the start handle.
  handle_end_ = handle(line.x2, line.y2);
  handle_line_id_ = line.id;
}

void FloorCanvas::show_marker(QPointF at) {
  clear_marker();
  const int r = kMarkerRadius;
  // Here the circle is given in floor coordinates and pos() stays 0,0, so marker_centre() has to
  // use the bounding rectangle.
  marker_ = scene()->addEllipse(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), Qt::NoPen,
                                resolve_qcolor(palette::primary));
  marker_->setZValue(next_z());
}

void FloorCanvas::clear_marker() {
  delete marker_;
  marker_ = nullptr;
}

void FloorCanvas::set_floor_cursor(const QCursor& cursor) {
  // Remembered so that mouseMoveEvent() can restore it when the pointer leaves a card.
  floor_cursor_ = cursor;
  viewport()->setCursor(cursor);
}

TableCardItem* FloorCanvas::card_at(QPointF at) const {
  // Later cards lie on top, so the search runs backwards and the uppermost card under the point
  // wins.
  for (auto it = cards_.rbegin(); it != cards_.rend(); ++it)
    if ((*it)->sceneBoundingRect().contains(at)) return *it;
  return nullptr;
}

std::optional<LineEnd> FloorCanvas::handle_at(QPointF at) const {
  if (!handle_start_) return std::nullopt;
  // Walk the drawn items from the top: a line drawn after the handles covers them where it
  // passes; the end handle lies above the start handle.
  const qreal handles_z = handle_start_->zValue();
  for (auto it = line_order_.rbegin(); it != line_order_.rend(); ++it) {
    const QGraphicsLineItem* item = line_items_.value(*it);
    if (item->zValue() < handles_z) break;
    const QLineF l = item->line();
    if (point_segment_distance(at.x(), at.y(), l.x1(), l.y1(), l.x2(), l.y2()) <=
        item->pen().widthF() / 2)
      return std::nullopt;
  }
  // The end comes first because it is on top where both handles overlap, as on a very short line.
  for (const LineEnd end : {LineEnd::end, LineEnd::start}) {
    const QPointF centre = handle_item(end)->pos();
    if (std::hypot(at.x() - centre.x(), at.y() - centre.y()) <= HANDLE_RADIUS) return end;
  }
  return std::nullopt;
}

void FloorCanvas::mousePressEvent(QMouseEvent* event) {
  // The base class is not called, so Qt's own item selection and dragging stay out of the way.
  if (event->button() != Qt::LeftButton) return;
  press(whole_pixels(mapToScene(event->position().toPoint())), event->globalPosition().toPoint());
}

// A double click is a second press.
void FloorCanvas::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void FloorCanvas::press(QPointF at, QPoint global) {
  if (TableCardItem* card = card_at(at)) {
    // Holds the table id instead of the card pointer, which a redraw would leave dangling.
    card_press_ = CardPress{card->row().id, global, card->pos(), false};
    return;
  }
  if (empty_hint_ && empty_hint_->sceneBoundingRect().contains(at)) return;
  if (const std::optional<LineEnd> end = handle_at(at)) {
    // The press still goes on to on_canvas_press(), which clears this flag and stays silent; the
    // floor does not report a press that began a handle drag.
    handle_click_consumed_ = true;
    handle_drag_ = HandleDrag{handle_line_id_, *end};
  }
  on_canvas_press(at);
}

void FloorCanvas::on_canvas_press(QPointF at) {
  if (handle_click_consumed_) {
    handle_click_consumed_ = false;
    return;
  }
  emit floor_pressed(at);
}

void FloorCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = whole_pixels(mapToScene(event->position().toPoint()));
  if (!(event->buttons() & Qt::LeftButton)) {
    // Hovering only: during a drag the pointer keeps its shape.
    viewport()->setCursor(card_at(at) ? QCursor(Qt::SizeAllCursor) : floor_cursor_);
    return;
  }
  if (card_press_) drag_card(event->globalPosition().toPoint());
  if (handle_drag_) drag_handle(at);
}

void FloorCanvas::drag_card(QPoint global) {
  CardPress& press = *card_press_;
  const int dx = global.x() - press.root.x();
  const int dy = global.y() - press.root.y();
  // A shift of exactly DRAG_THRESHOLD is still a click. Once set, `moved` stays set, so bringing
  // the card back to its start ends as a drop.
  if (!press.moved && (std::abs(dx) > DRAG_THRESHOLD || std::abs(dy) > DRAG_THRESHOLD))
    press.moved = true;
  if (!press.moved) return;
  const int w = viewport()->width() > 0 ? viewport()->width() : 800;
  const int h = viewport()->height() > 0 ? viewport()->height() : 600;
  // The lower bound last: on a floor smaller than a card the card stays at 0.
  const qreal x = std::max(0.0, std::min<qreal>(w - TABLE_WIDTH, press.start.x() + dx));
  // The offset counts from the press, not from the last move, so limiting does not build up an
  // error. On a floor 600 high, a card 100 high pressed at 450 and pulled down by 200 stops at
  // 500.
  const qreal y = std::max(0.0, std::min<qreal>(h - TABLE_HEIGHT, press.start.y() + dy));
  for (TableCardItem* card : cards_)
    if (card->row().id == press.table_id) card->setPos(x, y);
}

void FloorCanvas::drag_handle(QPointF at) {
  // Limited at the left and top edges: -7,40 becomes 0,40.
  const QPointF to(std::max(0.0, at.x()), std::max(0.0, at.y()));
  QGraphicsEllipseItem* handle = handle_item(handle_drag_->end);
  if (handle) handle->setPos(to);
  if (QGraphicsLineItem* item = line_items_.value(handle_drag_->line_id)) {
    // Only the dragged end changes; the other keeps its place.
    QLineF l = item->line();
    if (handle_drag_->end == LineEnd::start)
      l.setP1(to);
    else
      l.setP2(to);
    item->setLine(l);
  }
}

void FloorCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPointF at = whole_pixels(mapToScene(event->position().toPoint()));
  if (card_press_) {
    const CardPress press = *card_press_;
    // Cleared before emitting, because a receiver may render again at once.
    card_press_.reset();
    for (TableCardItem* card : cards_) {
      if (card->row().id != press.table_id) continue;
      if (press.moved) {
        // Sends the card's own position, already limited to the floor, rather than the pointer's.
        emit card_dropped(press.table_id, card->pos());
      } else {
        // Copied because a receiver that redraws the tables deletes the card, and the row with it.
        const RestaurantTable row = card->row();
        emit card_clicked(row);
      }
      // Needed after the signal: a redraw in the receiver changes cards_, and the loop could not
      // go on.
      break;
    }
  }
  if (handle_drag_) {
    const HandleDrag drag = *handle_drag_;
    handle_drag_.reset();
    // Sent even if the pointer did not move between press and release.
    emit handle_dropped(drag.line_id, drag.end,
                        QPointF(std::max(0.0, at.x()), std::max(0.0, at.y())));
  }
}

std::optional<QPointF> FloorCanvas::card_position(qint64 table_id) const {
  for (const TableCardItem* card : cards_)
    if (card->row().id == table_id) return card->pos();
  return std::nullopt;
}

std::vector<qint64> FloorCanvas::card_ids() const {
  std::vector<qint64> out;
  for (const TableCardItem* card : cards_) out.push_back(card->row().id);
  return out;
}

std::optional<QPointF> FloorCanvas::empty_hint_centre() const {
  if (!empty_hint_) return std::nullopt;
  return empty_hint_->sceneBoundingRect().center();
}

std::vector<qint64> FloorCanvas::line_ids() const { return line_order_; }

std::optional<QLineF> FloorCanvas::drawn_line(qint64 line_id) const {
  const QGraphicsLineItem* item = line_items_.value(line_id);
  if (!item) return std::nullopt;
  // While a handle is dragged this follows the pointer, ahead of the stored line.
  return item->line();
}

std::optional<QPointF> FloorCanvas::handle_centre(LineEnd end) const {
  const QGraphicsEllipseItem* item = handle_item(end);
  if (!item) return std::nullopt;
  return item->pos();
}

std::optional<QPointF> FloorCanvas::marker_centre() const {
  if (!marker_) return std::nullopt;
  return marker_->sceneBoundingRect().center();
}

}  // namespace pos::restaurant
