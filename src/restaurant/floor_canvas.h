#pragma once
// The floor of the restaurant page: table cards above wall lines on a scene fixed to the view,
// its origin at the top left. Presses are dispatched here by the floor plan's own rules (cards
// first, then the endpoint handles unless a later line covers them, then the floor itself), and
// motion and release follow the item that took the press until the button is released.

#include <QCursor>
#include <QGraphicsView>
#include <QHash>
#include <QLineF>
#include <QPointF>
#include <QPointer>
#include <optional>
#include <vector>

#include "restaurant/logic/floor_plan.h"

class QGraphicsEllipseItem;
class QGraphicsLineItem;
class QGraphicsSimpleTextItem;

namespace pos::restaurant {

class TableCardItem;

class FloorCanvas : public QGraphicsView {
  Q_OBJECT

 public:
  explicit FloorCanvas(QWidget* parent);
  ~FloorCanvas() override;

  // Rebuilds every card from the rows, or shows the empty hint in the middle of the floor.
  void render_tables(const std::vector<RestaurantTable>& tables);
  // Redraws every line in id order, the selected one highlighted and carrying its handles.
  void render_lines(const std::vector<WallLine>& lines, std::optional<qint64> selected);
  // The start marker of a line being drawn.
  void show_marker(QPointF at);
  void clear_marker();
  // The pointer over the floor outside the cards.
  void set_floor_cursor(const QCursor& cursor);

  // What is drawn, for tests.
  std::optional<QPointF> card_position(qint64 table_id) const;
  std::vector<qint64> card_ids() const;
  std::optional<QPointF> empty_hint_centre() const;
  std::vector<qint64> line_ids() const;
  std::optional<QLineF> drawn_line(qint64 line_id) const;
  std::optional<QPointF> handle_centre(LineEnd end) const;
  std::optional<QPointF> marker_centre() const;

 signals:
  // A press and release on a card without a drag, with the row the card was built from.
  void card_clicked(const pos::restaurant::RestaurantTable& row);
  void card_dropped(qint64 table_id, QPointF position);
  // A press on the floor outside the cards, the hint and the handles, in whole floor pixels.
  void floor_pressed(QPointF at);
  void handle_dropped(qint64 line_id, pos::restaurant::LineEnd end, QPointF at);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct CardPress {
    qint64 table_id = 0;
    QPoint root;    // pointer on the screen at the press
    QPointF start;  // card on the floor at the press
    bool moved = false;
  };
  struct HandleDrag {
    qint64 line_id = 0;
    LineEnd end = LineEnd::start;
  };

  void press(QPointF at, QPoint global);
  void on_canvas_press(QPointF at);
  TableCardItem* card_at(QPointF at) const;
  std::optional<LineEnd> handle_at(QPointF at) const;
  void drag_card(QPoint global);
  void drag_handle(QPointF at);
  QGraphicsEllipseItem* handle_item(LineEnd end) const;
  void clear_handles();
  void draw_handles(const WallLine& line);
  // The empty floor's hint in the middle of the floor as it is now.
  void place_empty_hint();
  qreal next_z() { return ++z_counter_; }

  std::vector<TableCardItem*> cards_;
  QGraphicsSimpleTextItem* empty_hint_ = nullptr;
  QHash<qint64, QGraphicsLineItem*> line_items_;
  std::vector<qint64> line_order_;
  // The two handles of the selected line, drawn right after it.
  QGraphicsEllipseItem* handle_start_ = nullptr;
  QGraphicsEllipseItem* handle_end_ = nullptr;
  qint64 handle_line_id_ = 0;
  QGraphicsEllipseItem* marker_ = nullptr;
  qreal z_counter_ = 0;
  std::optional<CardPress> card_press_;
  std::optional<HandleDrag> handle_drag_;
  // Set by a press on a handle, so that the floor's own handling skips that press.
  bool handle_click_consumed_ = false;
  QCursor floor_cursor_;
};

}  // namespace pos::restaurant
