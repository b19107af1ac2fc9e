#pragma once
// The restaurant floor plan, an add-on page of the settings window: table cards dragged into
// place and opened for their details, and wall lines drawn, selected, reshaped and erased on the
// floor. Every change is stored the moment it is made.

#include <QFrame>
#include <QPointF>
#include <QPointer>
#include <optional>
#include <vector>

#include "core/user.h"
#include "restaurant/logic/floor_plan.h"
#include "ui/colors.h"

class QPushButton;
class QWidget;

namespace pos {
class CloudSyncManager;
class ModalWindow;
}  // namespace pos

namespace pos::restaurant {

class FloorCanvas;

class RestaurantTablesTab : public QFrame {
  Q_OBJECT

 public:
  // Builds the page and loads the floor. `cloud_manager` is not owned; only the table QR code
  // uses it.
  RestaurantTablesTab(QWidget* parent, std::optional<UserData> user_data = std::nullopt,
                      CloudSyncManager* cloud_manager = nullptr);
  ~RestaurantTablesTab() override;

  // Reloads tables and wall lines and redraws both.
  void refresh_all();
  // Reloads and redraws the tables only; the lines stay as drawn.
  void refresh_tables();

  // State of the floor, for tests.
  bool line_mode() const { return _line_mode; }
  bool eraser_mode() const { return _eraser_mode; }
  std::optional<qint64> selected_line_id() const { return _selected_line_id; }
  bool detail_open() const;

 private:
  void create_widgets();
  QPushButton* tool_button(const char* key, const ColorPair& fill, const ColorPair& hover);
  bool _load_tables();
  bool _load_lines();
  void _render_lines();
  void _add_table();
  void _open_table_detail(const RestaurantTable& row);
  void _persist_position(qint64 table_id, QPointF position);
  void _on_canvas_click(QPointF at);
  void _handle_line_mode_click(QPointF at);
  void _toggle_line_mode();
  void _toggle_eraser_mode();
  void _set_eraser_mode(bool active);
  void _add_line(QPointF from, QPointF to);
  void _erase_line(qint64 line_id);
  void _select_line(qint64 line_id);
  void _deselect_line();
  void _delete_selected_line();
  void _persist_line_endpoint(qint64 line_id, LineEnd end, QPointF at);
  void show_delete_line_button(bool shown);

  std::optional<UserData> user_data;
  QPointer<CloudSyncManager> cloud_manager;
  bool is_ltr;
  std::vector<RestaurantTable> _tables;
  std::vector<WallLine> _lines;
  bool _line_mode = false;
  bool _eraser_mode = false;
  std::optional<QPointF> _pending_start;
  std::optional<qint64> _selected_line_id;
  QPointer<ModalWindow> detail_dialog_;

  QWidget* delete_line_slot_ = nullptr;
  QPushButton* delete_line_btn = nullptr;
  QPushButton* line_mode_btn = nullptr;
  QPushButton* eraser_btn = nullptr;
  FloorCanvas* floor = nullptr;
};

}  // namespace pos::restaurant
