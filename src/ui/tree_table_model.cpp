#include "ui/tree_table_model.h"

#include <QBrush>
#include <QFont>
#include <QMetaObject>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/text.h"
#include "ui/fonts.h"

namespace pos {
namespace {

const ColorPair kDefaultTextColor{"#1a1a1a", "#ecf0f1"};
constexpr int kMinDragWidth = 20;
// More separate deleted ranges than this are published as one reset.
constexpr int kMaxRemovalRanges = 64;
// Rows whose text cells are measured: enough to size a page's columns, few enough that a list
// of 100,000 names is not shaped twice.
constexpr int kMeasuredTextRows = 2000;

// "I<n>" made in one piece: every row of a long list without its own id gets one.
QString auto_id(int n) {
  char buf[16] = {'I'};
  const auto res = std::to_chars(buf + 1, buf + sizeof(buf), n);
  return QString::fromLatin1(buf, res.ptr - buf);
}

Qt::Alignment alignment_for(const QString& anchor) {
  if (anchor == QLatin1String("w")) return Qt::AlignLeft | Qt::AlignVCenter;
  if (anchor == QLatin1String("e")) return Qt::AlignRight | Qt::AlignVCenter;
  return Qt::AlignCenter;
}

}  // namespace

int grid_weight(double width) { return std::max(1, static_cast<int>(std::nearbyint(width))); }

std::pair<double, double> drag_widths(const ResizeState& state, double screen_x) {
  const double dx = screen_x - state.start_x;
  const double px_per_unit = state.ref_w_px / std::max(state.left_w, 1.0);
  double new_left = std::max<double>(kMinDragWidth, state.left_w + dx / px_per_unit);
  double moved = new_left - state.left_w;
  const double new_right = std::max<double>(kMinDragWidth, state.right_w - moved);
  moved = state.right_w - new_right;
  new_left = state.left_w + moved;
  return {new_left, new_right};
}

TreeTableModel::TreeTableModel(const QStringList& columns, const TableOptions& options,
                               QObject* parent)
    : QAbstractTableModel(parent),
      options_(options),
      columns_(columns),
      displaycolumns_(columns),
      row_height_(options.row_height),
      font_size_(options.font_size),
      header_font_size_(options.header_font_size) {
  auto build = std::make_shared<RowBuild>();
  build->row_height = row_height_;
  build_ = std::move(build);
  update_value_index();
}

void TreeTableModel::update_value_index() {
  value_index_.clear();
  for (const QString& col : displaycolumns_) value_index_.push_back(columns_.indexOf(col));
}

void TreeTableModel::set_columns(const QStringList& columns) {
  // Present rows keep the texts they were built with.
  for (auto& row : rows_) {
    if (row && row->cells.isEmpty()) row->cells = cell_texts(*row);
  }
  columns_ = columns;
  update_value_index();
}

void TreeTableModel::set_displaycolumns(const QStringList& columns) {
  flush();
  beginResetModel();
  displaycolumns_ = columns;
  update_value_index();
  rebuild_rows();
  forget_measures();
  measure_rows(0);
  endResetModel();
  emit header_changed();
}

void TreeTableModel::heading(const QString& col, const QString& text) {
  headers_.insert(col, text);
  const int n = static_cast<int>(displaycolumns_.size());
  if (n > 0) emit headerDataChanged(Qt::Horizontal, 0, n - 1);
  emit header_changed();
}

void TreeTableModel::column(const QString& col, std::optional<double> width,
                            std::optional<QString> anchor) {
  if (anchor) update_build([&](RowBuild& b) { b.anchors.insert(col, *anchor); });
  if (anchor) col_anchor_.insert(col, *anchor);
  if (!width) return;
  if (*width == 0) {
    if (displaycolumns_.contains(col)) {
      QStringList shown = displaycolumns_;
      shown.removeAll(col);
      set_displaycolumns(shown);
    }
    return;
  }
  col_widths_.insert(col, std::max(static_cast<double>(static_cast<long long>(*width)), 1.0));
  if (displaycolumns_.contains(col)) emit widths_changed();
}

double TreeTableModel::column_width(const QString& col) const {
  return col_widths_.value(col, kDefaultWidth);
}

QString TreeTableModel::column_anchor(const QString& col) const {
  return col_anchor_.value(col, QStringLiteral("center"));
}

std::vector<int> TreeTableModel::display_weights() const {
  std::vector<int> weights;
  weights.reserve(displaycolumns_.size());
  for (const QString& col : displaycolumns_) weights.push_back(grid_weight(column_width(col)));
  return weights;
}

void TreeTableModel::set_dragged_widths(const QString& left, double left_w, const QString& right,
                                        double right_w) {
  col_widths_.insert(left, left_w);
  col_widths_.insert(right, right_w);
  emit widths_changed();
}

void TreeTableModel::update_build(const std::function<void(RowBuild&)>& change) {
  auto next = std::make_shared<RowBuild>(*build_);
  change(*next);
  build_ = std::move(next);
}

void TreeTableModel::tag_configure(const QString& tag, const QVariantMap& options) {
  tag_styles_.insert(tag, options);
  paint_cache_.clear();
  untagged_paint_.reset();
}

void TreeTableModel::set_column_button(const QString& col, const ButtonStyle& style) {
  update_build([&](RowBuild& b) { b.buttons.insert(col, style); });
}

void TreeTableModel::bind_column_click(const QString& col, ColumnClickHandler handler) {
  update_build([&](RowBuild& b) { b.click_handlers.insert(col, std::move(handler)); });
}

void TreeTableModel::set_double_click(TableEventHandler handler) {
  update_build([&](RowBuild& b) { b.double_click = std::move(handler); });
}

std::shared_ptr<const RowPaint> TreeTableModel::paint_for(const QStringList& tags) {
  // Most rows have no tags: their colours are kept apart from the keyed cache.
  if (tags.isEmpty() && untagged_paint_) return untagged_paint_;
  const QString key = tags.join(QChar(0x1f));
  if (auto it = paint_cache_.constFind(key); it != paint_cache_.constEnd()) return it.value();
  auto paint = std::make_shared<RowPaint>();
  std::optional<ColorPair> text;
  std::optional<ColorPair> bg;
  for (const QString& tag : tags) {
    const auto style = tag_styles_.constFind(tag);
    if (style == tag_styles_.constEnd()) continue;
    if (auto fg = ColorPair::from_variant(style->value(QStringLiteral("foreground")))) text = fg;
    if (auto b = ColorPair::from_variant(style->value(QStringLiteral("background")))) bg = b;
  }
  paint->text = text.value_or(kDefaultTextColor);
  paint->own_bg = bg.value_or(options_.row_fg_color);
  paint->text_qcolor[0] = to_qcolor(paint->text.light);
  paint->text_qcolor[1] = to_qcolor(paint->text.dark);
  paint->bg_qcolor[0] = to_qcolor(paint->own_bg.light);
  paint->bg_qcolor[1] = to_qcolor(paint->own_bg.dark);
  paint_cache_.insert(key, paint);
  if (tags.isEmpty()) untagged_paint_ = paint;
  return paint;
}

void TreeTableModel::reserve(int count) {
  // Never below doubling: a caller reserving page by page keeps appends amortised.
  const size_t need = rows_.size() + static_cast<size_t>(std::max(count, 0));
  if (need > rows_.capacity()) rows_.reserve(std::max(need, 2 * rows_.capacity()));
}

QString TreeTableModel::insert(const QVariantList& values, const QStringList& tags,
                               const QString& iid, const QString& reuse_id) {
  QString id;
  if (!iid.isEmpty()) {
    id = iid;
  } else if (!reuse_id.isEmpty()) {
    id = reuse_id;
  } else {
    id = auto_id(next_id_);
  }
  append_row(id, tags).values = values;
  return id;
}

QString TreeTableModel::insert_keyed(qint64 key, const QString& iid) {
  append_row(iid, {}).key = key;
  return iid;
}

TableRow& TreeTableModel::append_row(QString id, const QStringList& tags) {
  ++next_id_;
  auto row = std::make_shared<TableRow>();
  row->id = std::move(id);
  row->tags = tags;
  row->paint = paint_for(tags);
  row->build = build_;
  row->pos = static_cast<int>(rows_.size());
  TableRow& added = *row;
  rows_.push_back(std::move(row));
  ++live_;
  schedule_flush();
  return added;
}

void TreeTableModel::index_ids() const {
  if (indexed_ >= rows_.size()) return;
  by_id_.reserve(by_id_.size() + static_cast<qsizetype>(rows_.size() - indexed_));
  // In insertion order: a later row under an id already used takes the id over.
  for (size_t i = indexed_; i < rows_.size(); ++i) {
    if (rows_[i]) by_id_.insert(rows_[i]->id, rows_[i].get());
  }
  indexed_ = rows_.size();
}

TableRow* TreeTableModel::live_row(const QString& id) const {
  index_ids();
  return by_id_.value(id, nullptr);
}

const TableRow* TreeTableModel::find(const QString& id) const { return live_row(id); }

RowItem TreeTableModel::item(const QString& id) const {
  const TableRow* row = live_row(id);
  if (!row) return {};
  return {row->values, row->tags};
}

std::optional<RowItem> TreeTableModel::item(const QString& id,
                                            const std::optional<QVariantList>& values,
                                            const std::optional<QStringList>& tags) {
  TableRow* row = live_row(id);
  if (!row) return RowItem{};
  if (!values && !tags) return RowItem{row->values, row->tags};
  if (values) {
    QStringList texts = cell_texts(*row);
    bool all_reached = true;
    for (int i = 0; i < texts.size(); ++i) {
      const int p = i < static_cast<int>(value_index_.size()) ? value_index_[i] : -1;
      if (p >= 0 && p < values->size()) {
        texts[i] = value_text(values->at(p));
      } else {
        all_reached = false;
      }
    }
    row->values = *values;
    // Cells the new values do not reach keep their old text.
    row->cells = all_reached ? QStringList() : texts;
    emit_row_changed(*row);
    if (row->published && measure_row(*row)) emit widths_changed();
  }
  if (tags) row->tags = *tags;
  return std::nullopt;
}

void TreeTableModel::delete_item(const QString& id) {
  TableRow* row = live_row(id);
  if (!row) return;
  by_id_.remove(id);
  row->removed = true;
  rows_[row->pos].reset();
  --live_;
  ++holes_;
  if (selected_ && *selected_ == id) selected_.reset();
  if (holes_ > 32 && holes_ > live_) compact();
  if (live_ == 0) forget_measures();
  schedule_flush();
}

void TreeTableModel::clear() {
  if (live_ == 0 && holes_ == 0) return;
  // A selection is forgotten only with its row, as deleting that row would.
  if (selected_ && std::any_of(rows_.begin(), rows_.end(),
                               [&](const auto& r) { return r && r->id == *selected_; })) {
    selected_.reset();
  }
  for (auto& row : rows_) {
    if (row) row->removed = true;
  }
  rows_.clear();
  by_id_.clear();
  indexed_ = 0;
  live_ = 0;
  holes_ = 0;
  forget_measures();
  schedule_flush();
}

void TreeTableModel::compact() {
  // Deleting indexes every row, so the rows not indexed yet are a tail without holes.
  const size_t unindexed = rows_.size() - std::min(indexed_, rows_.size());
  std::erase_if(rows_, [](const std::shared_ptr<TableRow>& r) { return !r; });
  indexed_ = rows_.size() - unindexed;
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->pos = static_cast<int>(i);
  holes_ = 0;
}

QStringList TreeTableModel::get_children() const {
  QStringList ids;
  ids.reserve(live_);
  for (const auto& row : rows_) {
    if (row) ids.push_back(row->id);
  }
  return ids;
}

QStringList TreeTableModel::selection() const {
  return selected_ ? QStringList{*selected_} : QStringList{};
}

bool TreeTableModel::is_highlighted(const QString& id) const {
  const TableRow* row = live_row(id);
  return row && row->highlighted;
}

void TreeTableModel::selection_set(const QString& id) {
  if (selected_) {
    if (TableRow* old = live_row(*selected_)) {
      old->highlighted = false;
      emit_row_changed(*old);
    }
  }
  selected_ = id;
  if (TableRow* row = live_row(id)) {
    row->highlighted = true;
    emit_row_changed(*row);
  }
}

QString TreeTableModel::focus(const std::optional<QString>& id) {
  if (id && contains(*id)) selection_set(*id);
  return selected_.value_or(QString());
}

QString TreeTableModel::prev(const QString& id) const {
  const TableRow* row = live_row(id);
  if (!row) return {};
  for (int i = row->pos - 1; i >= 0; --i) {
    if (rows_[i]) return rows_[i]->id;
  }
  return {};
}

QString TreeTableModel::next(const QString& id) const {
  const TableRow* row = live_row(id);
  if (!row) return {};
  for (size_t i = row->pos + 1; i < rows_.size(); ++i) {
    if (rows_[i]) return rows_[i]->id;
  }
  return {};
}

void TreeTableModel::reflow_rows() {
  flush();
  rebuild_rows();
  if (!published_.empty() && columnCount() > 0) {
    emit dataChanged(index(0, 0),
                     index(static_cast<int>(published_.size()) - 1, columnCount() - 1));
  }
}

void TreeTableModel::rebuild_rows() {
  for (auto& row : rows_) {
    if (!row) continue;
    row->paint = paint_for(row->tags);
    row->build = build_;
    row->cells.clear();
    row->highlighted = false;
    ++next_id_;
  }
}

QStringList TreeTableModel::cell_texts(const TableRow& row) const {
  QStringList texts;
  texts.reserve(displaycolumns_.size());
  for (int i = 0; i < displaycolumns_.size(); ++i) texts.push_back(cell_text(row, i));
  return texts;
}

QString TreeTableModel::cell_text(const TableRow& row, int col) const {
  if (!row.cells.isEmpty()) return col < row.cells.size() ? row.cells[col] : QString();
  if (col < 0 || col >= static_cast<int>(value_index_.size())) return {};
  const int p = value_index_[col];
  if (p < 0 || p >= row.values.size()) {
    return cell_source_ ? cell_source_(row, displaycolumns_[col]) : QString();
  }
  return value_text(row.values[p]);
}

void TreeTableModel::set_sizes(int row_height, int font_size, int header_font_size) {
  row_height_ = row_height;
  font_size_ = font_size;
  header_font_size_ = header_font_size;
  update_build([&](RowBuild& b) { b.row_height = row_height; });
}

void TreeTableModel::emit_row_changed(const TableRow& row) {
  if (!row.published || row.removed) return;
  flush();
  if (columnCount() == 0) return;
  const QModelIndex first = index(row.pos, 0);
  emit dataChanged(first, index(row.pos, columnCount() - 1));
}

void TreeTableModel::schedule_flush() {
  dirty_ = true;
  if (flush_scheduled_) return;
  flush_scheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this]() {
        flush_scheduled_ = false;
        flush();
      },
      Qt::QueuedConnection);
}

void TreeTableModel::flush() {
  if (!dirty_) return;
  dirty_ = false;
  if (holes_ > 0) compact();
  // New rows are always the tail of `rows_`.
  size_t tail = rows_.size();
  while (tail > 0 && !rows_[tail - 1]->published) --tail;
  // Deleted rows leave the views first, bottom up, as contiguous ranges.
  std::vector<std::pair<int, int>> ranges;
  for (int i = static_cast<int>(published_.size()) - 1; i >= 0;) {
    if (!published_[i]->removed) {
      --i;
      continue;
    }
    const int end = i;
    while (i >= 0 && published_[i]->removed) --i;
    ranges.emplace_back(i + 1, end);
  }
  if (static_cast<int>(ranges.size()) > kMaxRemovalRanges) {
    beginResetModel();
    published_ = rows_;
    for (auto& row : published_) row->published = true;
    endResetModel();
    if (measure_rows(tail)) emit widths_changed();
    return;
  }
  for (const auto& [first, last] : ranges) {
    beginRemoveRows(QModelIndex(), first, last);
    published_.erase(published_.begin() + first, published_.begin() + last + 1);
    endRemoveRows();
  }
  if (tail < rows_.size()) {
    const int first = static_cast<int>(published_.size());
    const size_t need = published_.size() + (rows_.size() - tail);
    if (need > published_.capacity()) published_.reserve(std::max(need, 2 * published_.capacity()));
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows_.size() - tail) - 1);
    for (size_t i = tail; i < rows_.size(); ++i) {
      rows_[i]->published = true;
      published_.push_back(rows_[i]);
    }
    endInsertRows();
    if (measure_rows(tail)) emit widths_changed();
  }
}

void TreeTableModel::set_cell_measure(CellMeasure measure) { measure_ = std::move(measure); }

std::vector<ColumnFit> TreeTableModel::cell_fits() const {
  std::vector<ColumnFit> fits(displaycolumns_.size());
  for (size_t c = 0; c < fits.size() && c < column_cells_.size(); ++c) {
    fits[c].need = column_cells_[c].widest;
    fits[c].figures = column_cells_[c].figures && !column_cells_[c].text;
  }
  for (size_t c = 0; c < fits.size(); ++c) {
    const QString& col = displaycolumns_[static_cast<qsizetype>(c)];
    fits[c].gives_way = gives_way_.contains(col);
    // A button shows its whole text or none: its column keeps its need.
    if (build_->buttons.contains(col)) fits[c].figures = true;
    if (const auto drawn = drawn_needs_.constFind(col); drawn != drawn_needs_.constEnd()) {
      fits[c].need = std::max(fits[c].need, drawn.value());
      fits[c].figures = true;
    }
  }
  return fits;
}

void TreeTableModel::set_drawn_need(const QString& col, int pixels) {
  if (drawn_needs_.value(col, -1) == pixels) return;
  drawn_needs_.insert(col, pixels);
  if (displaycolumns_.contains(col)) emit widths_changed();
}

void TreeTableModel::measure_again() {
  forget_measures();
  measure_rows(0);
  emit widths_changed();
}

void TreeTableModel::forget_measures() {
  column_cells_.assign(displaycolumns_.size(), ColumnCells{});
  measured_rows_ = 0;
}

bool TreeTableModel::measure_rows(size_t first) {
  bool changed = false;
  for (size_t i = first; i < rows_.size(); ++i) {
    if (rows_[i] && !rows_[i]->removed) changed = measure_row(*rows_[i]) || changed;
  }
  return changed;
}

bool TreeTableModel::measure_row(const TableRow& row) {
  if (!measure_) return false;
  const int n = static_cast<int>(displaycolumns_.size());
  if (static_cast<int>(column_cells_.size()) != n) column_cells_.resize(n);
  const bool texts = measured_rows_ < kMeasuredTextRows;
  ++measured_rows_;
  bool changed = false;
  for (int c = 0; c < n; ++c) {
    const QString text = cell_text(row, c);
    const CellKind kind = cell_kind(text);
    if (kind == CellKind::blank) continue;
    ColumnCells& cells = column_cells_[c];
    bool& seen = kind == CellKind::text ? cells.text : cells.figures;
    changed = changed || !seen;
    seen = true;
    if (kind == CellKind::text && !texts) continue;
    const int width = measure_(text, row.build->buttons.contains(displaycolumns_[c]));
    if (width > cells.widest) {
      cells.widest = width;
      changed = true;
    }
  }
  return changed;
}

const TableRow* TreeTableModel::row_at(int row) const {
  if (row < 0 || row >= static_cast<int>(published_.size())) return nullptr;
  return published_[row].get();
}

int TreeTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(published_.size());
}

int TreeTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(displaycolumns_.size());
}

QVariant TreeTableModel::data(const QModelIndex& index, int role) const {
  const TableRow* row = index.isValid() ? row_at(index.row()) : nullptr;
  if (!row || index.column() >= columnCount()) return {};
  const QString& col = displaycolumns_[index.column()];
  const bool button = row->build->buttons.contains(col);
  const int mode = is_dark_mode() ? 1 : 0;
  switch (role) {
    case Qt::DisplayRole:
      return cell_text(*row, index.column());
    case Qt::BackgroundRole:
      return QBrush(row->highlighted ? resolve_qcolor(options_.select_color)
                                     : row->paint->bg_qcolor[mode]);
    case Qt::ForegroundRole:
      return QBrush(button ? resolve_qcolor(row->build->buttons.value(col).text_color)
                           : row->paint->text_qcolor[mode]);
    case Qt::TextAlignmentRole:
      return button ? static_cast<int>(Qt::AlignCenter)
                    : static_cast<int>(alignment_for(row->build->anchors.value(col)));
    case Qt::FontRole:
      return cairo_font(std::max(1, font_size_), button);
    case RowIdRole:
      return row->id;
    case IsButtonRole:
      return button;
    case HighlightedRole:
      return row->highlighted;
    default:
      return {};
  }
}

QVariant TreeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= displaycolumns_.size()) return {};
  return headers_.value(displaycolumns_[section]);
}

Qt::ItemFlags TreeTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace pos
