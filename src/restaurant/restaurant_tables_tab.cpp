/*
 * Runs the floor plan page: it builds the tool row and the canvas, and turns canvas signals into
 * database changes. A change goes through run_guarded to the table or line functions, then the
 * rows are loaded again and redrawn, so the floor follows the database rather than the gesture. A
 * press on the floor means drawing, erasing or selecting, depending on two mode flags that exclude
 * each other. The selected line's id, the drawn highlight and the delete button's visibility have
 * to change together.
 */
#include "restaurant/restaurant_tables_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "cloud/cloud_sync_manager.h"
#include "core/translator.h"
#include "restaurant/floor_canvas.h"
#include "restaurant/floor_guard.h"
#include "restaurant/logic/floor_tables.h"
#include "restaurant/logic/wall_lines.h"
#include "restaurant/restaurant_colors.h"
#include "restaurant/table_detail_dialog.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/focus_return.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/page_frame.h"
#include "ui/widget_style.h"

namespace pos::restaurant {

namespace {

// The eraser's pointer: an X, which the toolkit has no shape for.
QCursor eraser_cursor() {
  // The strokes run from 4 to 16 and cross at (10, 10), the hot spot given to the cursor, so the
  // press lands where the X crosses.
  QPixmap pixmap(21, 21);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The wide white X is drawn first and the thin black one over it, which leaves a white rim that
  // keeps the pointer visible on dark ground.
  for (const auto& [color, width] :
       {std::pair{QColor("white"), 5}, std::pair{QColor("black"), 2}}) {
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(4, 4, 16, 16);
    painter.drawLine(16, 4, 4, 16);
  }
  // Painting has to end before the pixmap is handed to the cursor.
  painter.end();
  return QCursor(pixmap, 10, 10);
}

}  // namespace

RestaurantTablesTab::RestaurantTablesTab(QWidget* parent, std::optional<UserData> user_data_in,
                                         CloudSyncManager* cloud_manager_in)
    : QFrame(parent),
      user_data(std::move(user_data_in)),
      cloud_manager(cloud_manager_in),
      is_ltr(pos::is_ltr()) {
  set_page_background(this, "restaurant_tables_tab");
  // The widgets come first because refresh_all draws into the floor created here.
  create_widgets();
  refresh_all();
}

RestaurantTablesTab::~RestaurantTablesTab() {
  // The dialog may already be gone, so the pointer is tested before closing.
  if (ModalWindow* dialog = detail_dialog_.data()) dialog->close_modal();
}

QPushButton* RestaurantTablesTab::tool_button(const char* key, const ColorPair& fill,
                                              const ColorPair& hover) {
  auto* button = new QPushButton(ui::caption(ic(_(QString::fromLatin1(key)))), this);
  // The text key doubles as the object name, which stays the same when a mode switch changes the
  // caption.
  button->setObjectName(QString::fromLatin1(key));
  button->setFont(cairo_font(13, true));
  button->setMinimumWidth(140);
  ui_style::style_button(button, fill, hover);
  ui_style::hold_height(button, 38);
  return button;
}

void RestaurantTablesTab::create_widgets() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(20, 20, 20, 5);
  header->setSpacing(0);
  auto* title = new QLabel(_("restaurant_tables_title"), this);
  title->setObjectName(QStringLiteral("restaurant_tables_title"));
  title->setFont(cairo_font(24, true));

  auto* tools = new QHBoxLayout();
  tools->setContentsMargins(0, 0, 0, 0);
  tools->setSpacing(0);
  delete_line_btn =
      tool_button("restaurant_tables_delete_line_btn", palette::danger, palette::danger_hover);
  // The delete button comes and goes with its 8 px, so it sits in a slot of its own.
  delete_line_slot_ = new QWidget(this);
  auto* slot_layout = new QHBoxLayout(delete_line_slot_);
  slot_layout->setContentsMargins(8, 0, 0, 0);
  slot_layout->addWidget(delete_line_btn);
  delete_line_slot_->hide();
  line_mode_btn =
      tool_button("restaurant_tables_draw_line_btn", palette::tool, palette::tool_hover);
  eraser_btn = tool_button("restaurant_tables_eraser_btn", palette::tool, palette::tool_hover);
  auto* add_btn =
      tool_button("restaurant_tables_add_btn", palette::primary, palette::primary_hover);
  connect(delete_line_btn, &QPushButton::clicked, this,
          &RestaurantTablesTab::_delete_selected_line);
  connect(line_mode_btn, &QPushButton::clicked, this, &RestaurantTablesTab::_toggle_line_mode);
  connect(eraser_btn, &QPushButton::clicked, this, &RestaurantTablesTab::_toggle_eraser_mode);
  connect(add_btn, &QPushButton::clicked, this, &RestaurantTablesTab::_add_table);

  // From the start side: delete line (while a line is selected), draw line, eraser, add table.
  QList<QWidget*> row{delete_line_slot_, line_mode_btn, eraser_btn, add_btn};
  // The order is mirrored by hand for a right-to-left language, as are the title and tools below.
  if (!is_ltr) std::reverse(row.begin(), row.end());
  for (QWidget* w : row) {
    // The delete slot carries its 8 px as its own margin, so hiding it leaves no gap behind.
    if (w != delete_line_slot_) tools->addSpacing(8);
    tools->addWidget(w);
  }
  if (is_ltr) {
    header->addWidget(title);
    header->addStretch(1);
    header->addLayout(tools);
  } else {
    header->addLayout(tools);
    header->addStretch(1);
    header->addWidget(title);
  }
  page->addLayout(header);

  auto* hint = new ArabicLabel(this, _("restaurant_tables_drag_hint"));
  hint->setObjectName(QStringLiteral("restaurant_tables_drag_hint"));
  hint->setFont(cairo_font(11));
  hint->setWordWrap(true);
  // AlignAbsolute stops Qt from swapping left and right by layout direction; the side has already
  // been chosen from is_ltr.
  hint->setAlignment((is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter |
                     Qt::AlignAbsolute);
  ui_style::set_text_color(hint, palette::muted);
  auto* hint_row = new QHBoxLayout();
  hint_row->setContentsMargins(22, 0, 22, 10);
  hint_row->addWidget(hint);
  page->addLayout(hint_row);

  auto* container = new QFrame(this);
  container->setObjectName(QStringLiteral("floor_container"));
  ui_style::style_panel(container, ColorPair("#eef0f2", "#161616"), 15);
  auto* container_layout = new QVBoxLayout(container);
  container_layout->setContentsMargins(2, 2, 2, 2);
  floor = new FloorCanvas(container);
  container_layout->addWidget(floor);
  auto* container_row = new QHBoxLayout();
  container_row->setContentsMargins(20, 0, 20, 20);
  container_row->addWidget(container);
  // The stretch of 1 gives the floor the height left over by the header and the hint.
  page->addLayout(container_row, 1);

  connect(floor, &FloorCanvas::card_clicked, this, &RestaurantTablesTab::_open_table_detail);
  connect(floor, &FloorCanvas::card_dropped, this, &RestaurantTablesTab::_persist_position);
  connect(floor, &FloorCanvas::floor_pressed, this, &RestaurantTablesTab::_on_canvas_click);
  connect(floor, &FloorCanvas::handle_dropped, this, &RestaurantTablesTab::_persist_line_endpoint);
}

// A load that fails leaves the floor as it was drawn.
void RestaurantTablesTab::refresh_all() {
  // Both loads come before any drawing, and || stops at the first failure, so one call raises at
  // most one error box.
  if (!_load_tables() || !_load_lines()) return;
  floor->render_tables(_tables);
  _render_lines();
}

void RestaurantTablesTab::refresh_tables() {
  if (_load_tables()) floor->render_tables(_tables);
}

bool RestaurantTablesTab::_load_tables() {
  // The assignment happens only after load_tables returns, so a failed load keeps the previous
  // rows.
  return run_guarded(window(), "فشل تحميل الطاولات: ", [this] { _tables = load_tables(); });
}

bool RestaurantTablesTab::_load_lines() {
  return run_guarded(window(), "فشل تحميل الخطوط: ", [this] { _lines = load_lines(); });
}

void RestaurantTablesTab::_render_lines() { floor->render_lines(_lines, _selected_line_id); }

void RestaurantTablesTab::_add_table() {
  // The loaded tables decide the slot: with 6 on the floor the new card starts the second row at
  // (40, 160).
  const int count = static_cast<int>(_tables.size());
  if (run_guarded(window(), "فشل إضافة الطاولة: ", [count] { add_table(count); })) refresh_tables();
}

bool RestaurantTablesTab::detail_open() const {
  // A dialog that is still closing does not count as open, so another card can be clicked
  // meanwhile.
  return detail_dialog_ && !detail_dialog_->is_closing();
}

void RestaurantTablesTab::_open_table_detail(const RestaurantTable& row) {
  // One detail dialog at a time; further card clicks are ignored while it is open.
  if (detail_open()) return;
  auto* detail = new TableDetailDialog(this, row, cloud_manager.data());
  connect(detail, &TableDetailDialog::table_changed, this, &RestaurantTablesTab::refresh_tables);
  // Kept for detail_open and for the destructor, which closes a dialog still open when the page
  // goes.
  detail_dialog_ = detail->dialog();
  // The keyboard goes back to the floor once the dialog is gone.
  connect(detail_dialog_.data(), &QObject::destroyed, floor, [this] { ui::return_focus(floor); });
}

void RestaurantTablesTab::_persist_position(qint64 table_id, QPointF position) {
  FloorWrite stored = FloorWrite::stored;
  if (!run_guarded(window(), "فشل حفظ موضع الطاولة: ", [&] {
        stored = persist_position(table_id, position.x(), position.y());
      }))
    return;
  // A missing row gets a message; a position that is not finite is put back without one.
  if (stored == FloorWrite::gone) report_gone(window(), "restaurant_tables_table_gone");
  // The card goes back to where its table is stored.
  if (stored != FloorWrite::stored) refresh_tables();
}

void RestaurantTablesTab::_on_canvas_click(QPointF at) {
  // Line mode comes before the hit test, so a new line may start or end right on an existing one.
  if (_line_mode) {
    _handle_line_mode_click(at);
    return;
  }
  // Searches the lines as last loaded, which is why each change of a line is followed by a reload.
  const std::optional<qint64> hit = find_line_at(_lines, at.x(), at.y());
  if (_eraser_mode) {
    if (hit) _erase_line(*hit);
    return;
  }
  if (hit)
    _select_line(*hit);
  else
    _deselect_line();
}

void RestaurantTablesTab::_handle_line_mode_click(QPointF at) {
  // The first press fixes the start and marks it; the second supplies the end and stores the line.
  if (!_pending_start) {
    _pending_start = at;
    floor->show_marker(at);
    return;
  }
  const QPointF from = *_pending_start;
  // The start is cleared before storing, so even after a failed insert the next press begins a new
  // line.
  _pending_start.reset();
  floor->clear_marker();
  _add_line(from, at);
}

void RestaurantTablesTab::_toggle_line_mode() {
  // The eraser is left first: doing so resets the cursor, which would otherwise wipe out the cross
  // set below.
  if (_eraser_mode) _set_eraser_mode(false);
  _line_mode = !_line_mode;
  if (_line_mode) {
    _deselect_line();
    line_mode_btn->setText(ui::caption(ic(_("restaurant_tables_finish_line_btn"))));
    ui_style::style_button(line_mode_btn, palette::danger, palette::danger_hover);
    floor->set_floor_cursor(QCursor(Qt::CrossCursor));
  } else {
    // Leaving the mode between two presses drops the half-drawn line along with its marker.
    floor->clear_marker();
    _pending_start.reset();
    line_mode_btn->setText(ui::caption(ic(_("restaurant_tables_draw_line_btn"))));
    ui_style::style_button(line_mode_btn, palette::tool, palette::tool_hover);
    floor->set_floor_cursor(QCursor());
  }
}

void RestaurantTablesTab::_toggle_eraser_mode() {
  // Line mode is on here, so this call can only switch it off, restoring its button and cursor
  // before the eraser sets its own.
  if (_line_mode) _toggle_line_mode();
  _set_eraser_mode(!_eraser_mode);
}

// Takes the wanted state instead of flipping it, so _toggle_line_mode can switch the eraser off
// directly.
void RestaurantTablesTab::_set_eraser_mode(bool active) {
  _eraser_mode = active;
  if (active) {
    _deselect_line();
    eraser_btn->setText(ui::caption(ic(_("restaurant_tables_finish_eraser_btn"))));
    ui_style::style_button(eraser_btn, palette::danger, palette::danger_hover);
    floor->set_floor_cursor(eraser_cursor());
  } else {
    eraser_btn->setText(ui::caption(ic(_("restaurant_tables_eraser_btn"))));
    ui_style::style_button(eraser_btn, palette::tool, palette::tool_hover);
    floor->set_floor_cursor(QCursor());
  }
}

void RestaurantTablesTab::_add_line(QPointF from, QPointF to) {
  if (!run_guarded(window(),
                   "فشل إضافة الخط: ", [&] { add_line(from.x(), from.y(), to.x(), to.y()); }))
    return;
  // The reload brings in the new line with its id, so the value returned by add_line is not used.
  if (_load_lines()) _render_lines();
}

// Erases without asking, unlike _delete_selected_line, and leaves the mode on for the next press.
void RestaurantTablesTab::_erase_line(qint64 line_id) {
  bool erased = true;
  if (!run_guarded(window(), "فشل حذف الخط: ", [&] { erased = delete_line(line_id); })) return;
  // A line already gone is reported, but the steps below still run, so it disappears from the
  // floor too.
  if (!erased) report_gone(window(), "restaurant_tables_line_gone");
  // The selection must not outlive its line, since _render_lines passes the id to the canvas.
  if (_selected_line_id == line_id) {
    _selected_line_id.reset();
    show_delete_line_button(false);
  }
  if (_load_lines()) _render_lines();
}

void RestaurantTablesTab::show_delete_line_button(bool shown) {
  delete_line_slot_->setVisible(shown);
}

void RestaurantTablesTab::_select_line(qint64 line_id) {
  _selected_line_id = line_id;
  _render_lines();
  show_delete_line_button(true);
}

void RestaurantTablesTab::_deselect_line() {
  // Without a selection there is nothing to redraw, so presses on empty floor cost no rendering.
  if (!_selected_line_id) return;
  _selected_line_id.reset();
  _render_lines();
  show_delete_line_button(false);
}

void RestaurantTablesTab::_delete_selected_line() {
  if (!_selected_line_id) return;
  if (!ask_yes_no(window(), _("restaurant_tables_delete_line_btn"),
                  _("restaurant_tables_delete_line_confirm")))
    return;
  const qint64 id = *_selected_line_id;
  bool deleted = true;
  // A database error returns before the selection is cleared, so the line stays selected and the
  // delete can be tried again.
  if (!run_guarded(window(), "فشل حذف الخط: ", [&] { deleted = delete_line(id); })) return;
  if (!deleted) report_gone(window(), "restaurant_tables_line_gone");
  _selected_line_id.reset();
  show_delete_line_button(false);
  if (_load_lines()) _render_lines();
}

void RestaurantTablesTab::_persist_line_endpoint(qint64 line_id, LineEnd end, QPointF at) {
  // The left side of && runs first and fills this in. After an error run_guarded has already shown
  // its box, so the missing-line message is skipped, yet the reload still follows.
  FloorWrite stored = FloorWrite::stored;
  if (run_guarded(window(), "فشل حفظ طرف الخط: ",
                  [&] { stored = persist_line_endpoint(line_id, end, at.x(), at.y()); }) &&
      stored == FloorWrite::gone)
    report_gone(window(), "restaurant_tables_line_gone");
  // Either way the floor shows what is stored.
  if (_load_lines()) _render_lines();
}

}  // namespace pos::restaurant
