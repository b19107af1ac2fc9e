/*
 * Draws and serves a table whose rows hold just an id and a record index, while texts and red
 * marks come from two callbacks each time they are needed. The delegate paints a cell by asking
 * the table for its text, font and button rectangles, and click handling asks the delegate for
 * those same rectangles, so what is drawn and what reacts agree. Two numbers drive the sizes: the
 * live scale, which reaches the headings, and the step, which reaches headings, cells and row
 * height. A change to either goes through one sizing method, and a change of the shown buttons
 * measures the actions column again.
 */
#include "customers/crm_table.h"

#include <QEvent>
#include <QPainter>
#include <QTableView>

#include "core/translator.h"
#include "ui/fonts.h"
#include "ui/live_scaling.h"
#include "ui/tree_table_parts.h"

namespace pos {

namespace {

// Has to equal the key of the actions column in the definitions: painting, click binding,
// measuring and hit testing all compare against it.
const QString kActions = QStringLiteral("actions");

constexpr int kHeadingBase = 13;
constexpr int kCellBase = 12;
constexpr int kHeaderHeight = 45;
constexpr int kButtonGap = 2;

// Translation key and background colours of one button; the text is looked up at each use rather
// than stored.
struct ActionStyle {
  const char* text_key;
  const char* fill;
  const char* hover;
};
const ActionStyle kEdit{"crm_edit_btn", "#f39c12", "#d35400"};
const ActionStyle kDetails{"crm_details_btn", "#720eec", "#6609c2"};
// Room at each side of a button's text.
constexpr int kActionTextPad = 8;

QFont action_font() { return cairo_font(12, true); }
QString action_text(CrmTable::Action which) {
  return _(QString::fromLatin1((which == CrmTable::Action::edit ? kEdit : kDetails).text_key));
}

class CrmTableDelegate : public TreeTableDelegate {
 public:
  CrmTableDelegate(CrmTable* table, QObject* parent)
      : TreeTableDelegate(table, parent), table_(table) {}

  // Fills the row's background, then draws either the buttons or the text, clipped to the content
  // rectangle. An index with no row behind it is left unpainted.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const TreeTableModel* model = table_->model();
    const TableRow* row = model->row_at(index.row());
    if (!row) return;
    const QString col = model->displaycolumns().value(index.column());
    const bool red = col == table_->red_key() && table_->is_red_row(*row);
    const int mode = is_dark_mode() ? 1 : 0;
    // One pixel is cut at top and bottom, which leaves a two-pixel gap between the fills of
    // neighbouring rows. cell_buttons() makes the same cut, and the two must stay equal or buttons
    // and cell drift apart.
    const QRect frame = option.rect.adjusted(0, 1, 0, -1);
    painter->fillRect(frame, row->paint->bg_qcolor[mode]);
    const QRect cell = content_rect(frame, index.column());
    painter->save();
    painter->setClipRect(cell);
    if (col == kActions) {
      paint_actions(painter, option, index);
    } else {
      const QRect room = text_room(cell);
      // The font goes onto the painter first, because the text is then fitted with the painter's
      // own metrics.
      painter->setFont(shown_font(*row, index.column(), room.width()));
      painter->setPen(red ? QColor(Qt::red) : row->paint->text_qcolor[mode]);
      painter->drawText(
          room, Qt::AlignCenter,
          fitted_text(painter->fontMetrics(), table_->cell_of(*row, col), room.width()));
    }
    painter->restore();
  }

 protected:
  // The actions cell reports no text, since its content is drawn as buttons.
  QString shown_text(const TableRow& row, int column) const override {
    const QString col = table_->model()->displaycolumns().value(column);
    return col == kActions ? QString() : table_->cell_of(row, col);
  }
  // As the headings: a text wider than its column gets a smaller font, down to a floor.
  QFont shown_font(const TableRow& row, int column, int room) const override {
    constexpr int kFloor = 9;
    const QString col = table_->model()->displaycolumns().value(column);
    const auto own = table_->own_font(col);
    const bool bold = own && own->bold;
    int size = table_->cell_font_size(col);
    QFont font = cairo_font(size, bold);
    const QString text = table_->cell_of(row, col);
    // Tries one size at a time until the widest line fits. From 12, a long text may stop at 11 or
    // go down to 9, where painting shortens what still does not fit. A step that already puts the
    // size at 9 or below skips the loop, so the floor never enlarges a font.
    while (size > kFloor && widest_line(QFontMetrics(font), text) > room) {
      font = cairo_font(--size, bold);
    }
    return font;
  }

 public:
  // The one source of button rectangles for both painting and action_rect(). Columns other than
  // the actions one give an empty list. Each button's id is its Action as an int, cast back by
  // both users, so the two casts must match.
  std::vector<CellButton> cell_buttons(const QModelIndex& index,
                                       const QRect& cell_rect) const override {
    if (table_->model()->displaycolumns().value(index.column()) != kActions) return {};
    const QRect cell = content_rect(cell_rect.adjusted(0, 1, 0, -1), index.column());
    std::vector<CellButton> out;
    for (const auto& [which, rect] : table_->action_rects(cell))
      out.push_back({rect, action_text(which), action_font(), static_cast<int>(which)});
    return out;
  }

 private:
  void paint_actions(QPainter* painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const {
    // The pointer is read at paint time and mapped to the viewport, the coordinates the button
    // rectangles use. A button gets its hover colour only if the style also marks the item as
    // hovered.
    const QPoint mouse = table_->body()->viewport()->mapFromGlobal(QCursor::pos());
    const bool hovered_row = option.state & QStyle::State_MouseOver;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(action_font());
    for (const CellButton& b : cell_buttons(index, option.rect)) {
      const ActionStyle& style =
          static_cast<CrmTable::Action>(b.id) == CrmTable::Action::edit ? kEdit : kDetails;
      const bool hover = hovered_row && b.rect.contains(mouse);
      painter->setPen(Qt::NoPen);
      painter->setBrush(QColor(QString::fromLatin1(hover ? style.hover : style.fill)));
      painter->drawRoundedRect(QRectF(b.rect), 8, 8);
      painter->setPen(Qt::white);
      painter->drawText(b.rect, Qt::AlignCenter, b.text);
    }
  }

  CrmTable* table_;
};

QStringList keys_of(const std::vector<customers::ColumnDef>& defs) {
  QStringList keys;
  for (const auto& d : defs) keys << d.key;
  return keys;
}

}  // namespace

CrmTable::CrmTable(QWidget* parent, const std::vector<customers::ColumnDef>& defs, bool is_ltr,
                   int row_height, int row_step, QSize button_size)
    : CustomTreeTable(parent, keys_of(defs),
                      TableOptions{row_height,
                                   kCellBase,
                                   kHeadingBase,
                                   false,
                                   {"#720eec"},
                                   {"#ecf0f1", "#2b2b2b"},
                                   {"white", "#242424"},
                                   {"transparent"}}),
      defs_(defs),
      keys_(keys_of(defs)),
      is_ltr_(is_ltr),
      base_row_height_(row_height),
      row_step_(row_step),
      button_size_(button_size) {
  // The view does not take ownership of a delegate, so the body is made its parent and deletes it.
  // action_rect() casts the installed delegate to TreeTableDelegate, so any replacement must
  // derive from that class.
  body()->setItemDelegate(new CrmTableDelegate(this, body()));
  // The model measures the cells by their texts, so a column of figures gets the width of its
  // longest one before a text column.
  model()->set_cell_source(
      [this](const TableRow& row, const QString& col) { return cell_of(row, col); });
  for (const auto& d : defs_) {
    heading(d.key, _(d.heading_key));
    column(d.key, d.weight);
  }
  bind_column_click(
      kActions, [this](const QString& id, const TableEvent& e) { return on_actions_click(id, e); });
  // Runs after the table's own rendering of the headings.
  connect(model(), &TreeTableModel::header_changed, this, &CrmTable::watch_headings);
  // Columns, headings and the click binding are set up by now; the last three calls choose the
  // shown columns, set the sizes and reserve the button width from the members initialised above.
  set_visible_defs(defs_);
  apply_sizes();
  update_actions_need();
}

// Called whenever the model reports changed headings, so that new labels get the filter too. Qt
// does not install the same filter twice on one object, so repeating this for a kept label is
// harmless.
void CrmTable::watch_headings() {
  for (QLabel* label : header_labels()) {
    label->installEventFilter(this);
    fit_heading(label);
  }
}

// Refits a heading when its label is resized, then passes the event on, so the base class still
// sees it.
bool CrmTable::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (auto* label = qobject_cast<QLabel*>(watched); label && header_labels().contains(label)) {
      fit_heading(label);
    }
  }
  return CustomTreeTable::eventFilter(watched, event);
}

void CrmTable::fit_heading(QLabel* label) {
  constexpr int kFloor = 7;
  QString full = label->property("full_text").toString();
  // The whole text is kept in a property the first time, because the label's own text may be
  // replaced by an elided one below. Without it, a column made wider again could not get its full
  // heading back.
  if (full.isEmpty()) {
    full = label->text();
    label->setProperty("full_text", full);
  }
  const int room = label->width() - 4;
  // Each fit starts from the full heading size, not from the label's present font, so a heading
  // grows again when its column does. A label 60 pixels wide leaves 56 for the text.
  int size = heading_font_size();
  QFont font = cairo_font(size, true);
  while (size > kFloor && QFontMetrics(font).horizontalAdvance(full) > room) {
    font = cairo_font(--size, true);
  }
  label->setFont(font);
  const bool elides = QFontMetrics(font).horizontalAdvance(full) > room;
  label->setProperty("pos_elides", elides);
  label->setText(elides ? QFontMetrics(font).elidedText(full, Qt::ElideRight, room) : full);
  label->setToolTip(elides ? full : QString());
}

void CrmTable::set_visible_defs(const std::vector<customers::ColumnDef>& defs) {
  set_option(QStringLiteral("displaycolumns"), customers::left_to_right_keys(defs, is_ltr_));
}

void CrmTable::set_cell_font(const QString& key, CellFont font) { fonts_.insert(key, font); }

// An empty result means the column has no font of its own; callers then use the common base size
// and no bold.
std::optional<CrmTable::CellFont> CrmTable::own_font(const QString& key) const {
  const auto it = fonts_.constFind(key);
  if (it == fonts_.constEnd()) return std::nullopt;
  return it.value();
}

void CrmTable::set_actions_shown(bool edit, bool details) {
  show_edit_ = edit;
  show_details_ = details;
  // The column's needed width depends on which buttons are shown, so it is renewed before the
  // repaint.
  update_actions_need();
  body()->viewport()->update();
}

bool CrmTable::action_shown(Action which) const {
  return which == Action::edit ? show_edit_ : show_details_;
}

void CrmTable::set_delta(int delta) {
  delta_ = delta;
  apply_sizes();
}

void CrmTable::set_scale(double scale) {
  scale_ = scale;
  apply_sizes();
}

int CrmTable::heading_font_size() const {
  // The step is added after scaling, so one step is one font size at any scale. The lower bound
  // keeps a strongly negative step from giving a size of zero or less.
  return std::max(1, scaled_size(kHeadingBase, scale_, 0.75) + delta_);
}

int CrmTable::cell_font_size(const QString& key) const {
  const auto font = own_font(key);
  // A base of 12 with step -2 gives 10; with step -12 the sum is 0 and 1 is used. The live scale
  // has no part in this size.
  return std::max(1, (font ? font->base_size : kCellBase) + delta_);
}

void CrmTable::apply_sizes() {
  // With a base height of 40 and 2 pixels per step, step 3 gives rows of 46 and step -3 rows of
  // 34.
  const int row_h = base_row_height_ + row_step_ * delta_;
  const int heading = heading_font_size();
  apply_live_scale(row_h, std::max(1, kCellBase + delta_), heading);
  // Cairo's line is tall: the heading row grows with its font beyond its own height.
  const QFontMetrics fm(cairo_font(heading, true));
  headers_frame()->setFixedHeight(std::max(scaled_size(kHeaderHeight, scale_), fm.height() + 8));
}

QString CrmTable::add_row(qint64 id, int record) {
  // The row keeps the index of its record alone: a long list is added without values per row.
  return model()->insert_keyed(record, QString::number(id));
}

void CrmTable::reserve_rows(int count) { model()->reserve(count); }

void CrmTable::clear_rows() { model()->clear(); }

QString CrmTable::cell_of(const TableRow& row, const QString& key) const {
  // Without a source, or for a row with a negative key, the text is empty. The key is the record
  // index given to add_row(), so the source must still use the same numbering when the row is
  // drawn.
  if (!text_ || row.key < 0) return {};
  return text_(static_cast<int>(row.key), key);
}

bool CrmTable::is_red_row(const TableRow& row) const {
  return red_ && row.key >= 0 && red_(static_cast<int>(row.key));
}

QString CrmTable::cell(const QString& row_id, const QString& key) const {
  const TableRow* row = model()->find(row_id);
  return row ? cell_of(*row, key) : QString();
}

bool CrmTable::is_red(const QString& row_id) const {
  const TableRow* row = model()->find(row_id);
  return row && is_red_row(*row);
}

std::vector<CrmTable::Action> CrmTable::shown_actions() const {
  std::vector<Action> shown;
  if (show_edit_) shown.push_back(Action::edit);
  if (show_details_) shown.push_back(Action::details);
  return shown;
}

int CrmTable::action_width(Action which) const {
  return action_widths_[which == Action::edit ? 0 : 1];
}

void CrmTable::update_actions_need() {
  // Measured once rather than on every paint of a row.
  for (Action which : {Action::edit, Action::details}) {
    // A text of 70 pixels needs 86 with its padding, so a given width of 80 is widened to 86. Slot
    // 0 is Edit and slot 1 Details, as action_width() reads them.
    action_widths_[which == Action::edit ? 0 : 1] = std::max(
        button_size_.width(),
        QFontMetrics(action_font()).horizontalAdvance(action_text(which)) + 2 * kActionTextPad);
  }
  // Stacked, the buttons need the widest of them: a narrow table keeps them whole so.
  int need = 0;
  for (Action which : shown_actions()) need = std::max(need, action_width(which));
  // With widths of 86 and 80 the column asks for 90: the wider button and a gap at each side.
  model()->set_drawn_need(kActions, need + 2 * kButtonGap);
}

std::vector<std::pair<CrmTable::Action, QRect>> CrmTable::action_rects(const QRect& cell) const {
  const std::vector<Action> shown = shown_actions();
  std::vector<std::pair<Action, QRect>> out;
  if (shown.empty()) return out;
  const int n = static_cast<int>(shown.size());
  std::vector<int> widths;
  int want = (n - 1) * kButtonGap;
  for (Action which : shown) {
    widths.push_back(action_width(which));
    want += widths.back();
  }
  if (want > cell.width() && n > 1) {
    // Too narrow side by side: one above the other, Edit on top.
    const int h = std::min(button_size_.height(), (cell.height() - (n + 1) * kButtonGap) / n);
    int y = cell.y() + (cell.height() - n * h - (n - 1) * kButtonGap) / 2;
    for (int i = 0; i < n; ++i) {
      const int w = std::min(widths[static_cast<size_t>(i)], cell.width() - 2 * kButtonGap);
      out.emplace_back(shown[static_cast<size_t>(i)],
                       QRect(cell.x() + (cell.width() - w) / 2, y, w, h));
      y += h + kButtonGap;
    }
    return out;
  }
  const int h = std::min(button_size_.height(), cell.height());
  const int top = cell.y() + (cell.height() - h) / 2;
  // Edit is outermost on the end side: the right in left-to-right languages.
  int x = cell.x() + (cell.width() - want) / 2;
  out.resize(shown.size());
  for (int slot = 0; slot < n; ++slot) {
    // Slots run from left to right while the result keeps the order of shown. With two 80-pixel
    // buttons in a 200-pixel cell, the row of 162 starts at 19: left to right, Details stands at
    // 19 and Edit at 101; otherwise Edit comes first.
    const auto i = static_cast<size_t>(is_ltr_ ? n - 1 - slot : slot);
    out[i] = {shown[i], QRect(x, top, widths[i], h)};
    x += widths[i] + kButtonGap;
  }
  return out;
}

// Gives an empty rectangle for an unknown row, a hidden actions column or a button that is not
// shown. An empty QRect contains no point, so the click test needs no check of its own.
QRect CrmTable::action_rect(const QString& row_id, Action which) const {
  const TableRow* row = model()->find(row_id);
  const int col = displaycolumns().indexOf(kActions);
  if (!row || col < 0) return {};
  model()->flush();
  const QModelIndex index = model()->index(row->pos, col);
  const auto* delegate = static_cast<const TreeTableDelegate*>(body()->itemDelegate());
  for (const auto& b : delegate->cell_buttons(index, body()->visualRect(index))) {
    if (static_cast<Action>(b.id) == which) return b.rect;
  }
  return {};
}

// Finds the button under the click and emits its signal with the numeric id. It returns true on
// every path, also for a click between the buttons or a row id that is not a number.
bool CrmTable::on_actions_click(const QString& row_id, const TableEvent& event) {
  bool ok = false;
  const qint64 id = row_id.toLongLong(&ok);
  if (!ok) return true;
  for (Action which : {Action::edit, Action::details}) {
    if (action_rect(row_id, which).contains(event.pos)) {
      emit action_clicked(id, which);
      return true;
    }
  }
  return true;
}

}  // namespace pos
