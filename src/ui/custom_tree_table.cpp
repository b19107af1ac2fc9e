#include "ui/custom_tree_table.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <stdexcept>

#include "ui/elided_label.h"
#include "ui/fonts.h"
#include "ui/tree_table_parts.h"

namespace pos {

CustomTreeTable::CustomTreeTable(QWidget* parent, const QStringList& columns,
                                 const TableOptions& options)
    : QFrame(parent),
      model_(new TreeTableModel(columns, options, this)),
      header_(new TreeTableHeader(this, this)),
      body_(new TreeTableBody(this)) {
  setFrameShape(QFrame::NoFrame);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header_);
  layout->addWidget(body_, 1);

  body_->setModel(model_);
  body_->setItemDelegate(new TreeTableDelegate(this, body_));
  body_->setVerticalScrollBar(new TreeTableScrollBar(body_));
  body_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  body_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  body_->setSelectionMode(QAbstractItemView::NoSelection);
  body_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  body_->setFocusPolicy(Qt::NoFocus);
  body_->setShowGrid(false);
  body_->setWordWrap(false);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setMouseTracking(true);
  body_->viewport()->setAttribute(Qt::WA_Hover);
  body_->horizontalHeader()->hide();
  body_->horizontalHeader()->setMinimumSectionSize(0);
  body_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  body_->verticalHeader()->hide();
  body_->verticalHeader()->setMinimumSectionSize(1);
  body_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  body_->verticalHeader()->setDefaultSectionSize(options.row_height + 2);
  // The body is see-through: the gaps between rows show what lies behind the table.
  QPalette body_pal = body_->palette();
  body_pal.setColor(QPalette::Base, Qt::transparent);
  body_->setPalette(body_pal);
  body_->viewport()->setAutoFillBackground(false);
  setFocusProxy(body_);

  header_->installEventFilter(this);
  body_->viewport()->installEventFilter(this);
  connect(model_, &TreeTableModel::header_changed, this, &CustomTreeTable::_render_headers);
  connect(model_, &TreeTableModel::widths_changed, this, [this]() {
    relayout_header();
    relayout_body();
  });
  connect(model_, &QAbstractItemModel::modelReset, this, &CustomTreeTable::relayout_body);
  update_fonts();
  size_header();
  model_->set_cell_measure(
      [this](const QString& text, bool button) { return measured_width(text, button); });
}

void CustomTreeTable::paintEvent(QPaintEvent* event) {
  const QColor fill = resolve_qcolor(options().fg_color);
  if (fill.isValid() && fill.alpha() > 0) QPainter(this).fillRect(rect(), fill);
  QFrame::paintEvent(event);
}

QTableView* CustomTreeTable::body() const { return body_; }

QWidget* CustomTreeTable::headers_frame() const { return header_; }

void CustomTreeTable::heading(const QString& col, const QString& text) {
  model_->heading(col, text);
}

void CustomTreeTable::column(const QString& col, std::optional<double> width,
                             std::optional<QString> anchor) {
  model_->column(col, width, std::move(anchor));
}

QStringList CustomTreeTable::get_option(const QString& key) const {
  if (key == QLatin1String("displaycolumns")) return model_->displaycolumns();
  if (key == QLatin1String("columns")) return model_->columns();
  throw std::out_of_range(key.toStdString());
}

void CustomTreeTable::set_option(const QString& key, const QStringList& value) {
  if (key == QLatin1String("displaycolumns")) {
    model_->set_displaycolumns(value);
  } else if (key == QLatin1String("columns")) {
    model_->set_columns(value);
  }
}

void CustomTreeTable::tag_configure(const QString& tag, const QVariantMap& options) {
  model_->tag_configure(tag, options);
}

void CustomTreeTable::set_column_button(const QString& col, const ColorPair& fg_color,
                                        const ColorPair& hover_color, const ColorPair& text_color) {
  model_->set_column_button(col, ButtonStyle{fg_color, hover_color, text_color});
}

void CustomTreeTable::bind_column_click(const QString& col, ColumnClickHandler func) {
  model_->bind_column_click(col, std::move(func));
}

QString CustomTreeTable::bind(const QString& sequence, TableEventHandler func, bool) {
  if (sequence != QLatin1String("<Double-1>")) return QString();
  model_->set_double_click(std::move(func));
  return QStringLiteral("ctt_binding_%1").arg(++binding_count_);
}

QString CustomTreeTable::insert(const QVariantList& values, const QStringList& tags,
                                const QString& iid) {
  return model_->insert(values, tags, iid);
}

std::optional<RowItem> CustomTreeTable::item(const QString& item_id,
                                             const std::optional<QVariantList>& values,
                                             const std::optional<QStringList>& tags) {
  return model_->item(item_id, values, tags);
}

void CustomTreeTable::delete_item(const QString& item_id) { model_->delete_item(item_id); }

QString CustomTreeTable::focus(const std::optional<QString>& item_id) {
  return model_->focus(item_id);
}

void CustomTreeTable::see(const QString& item_id) {
  const TableRow* row = model_->find(item_id);
  // A table that is not on screen yet has nothing to scroll.
  if (!row || !body_->isVisible()) return;
  model_->flush();
  body_->sync_layout();
  const int view_h = body_->viewport()->height();
  QScrollBar* bar = body_->verticalScrollBar();
  const int total = bar->maximum() + view_h;
  if (view_h <= 0 || total <= 0) return;
  const int top = body_->verticalHeader()->sectionPosition(row->pos) + 1;
  const int bottom = top + model_->row_height();
  const int view_top = bar->value();
  if (top < view_top) {
    bar->setValue(std::max(0, top));
  } else if (bottom > view_top + view_h) {
    bar->setValue(std::min(bar->maximum(), bottom - view_h));
  }
}

void CustomTreeTable::set_body_backdrop(const ColorPair& color) { body_->set_backdrop(color); }

void CustomTreeTable::apply_live_scale(int row_height, int font_size, int header_font_size) {
  model_->set_sizes(row_height, font_size, header_font_size);
  update_fonts();
  size_header();
  for (QLabel* label : header_labels_) label->setFont(header_font_);
  body_->verticalHeader()->setDefaultSectionSize(row_height + 2);
  // The cells' widths follow their font.
  model_->measure_again();
  body_->viewport()->update();
}

void CustomTreeTable::update_fonts() {
  cell_font_ = cairo_font(std::max(1, model_->font_size()));
  button_font_ = cairo_font(std::max(1, model_->font_size()), true);
  header_font_ = cairo_font(std::max(1, model_->header_font_size()), true);
  for (const bool button : {false, true}) {
    const QFontMetricsF metrics(button ? button_font_ : cell_font_);
    for (size_t i = 0; i < ascii_advances_[button].size(); ++i)
      ascii_advances_[button][i] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(i + 32)));
  }
}

void CustomTreeTable::size_header() {
  const int lines = model_->options().heading_lines;
  const int wrapped = lines > 1 ? lines * QFontMetrics(header_font_).lineSpacing() + 6 : 0;
  header_->setFixedHeight(std::max(model_->header_font_size() * 3, wrapped));
}

void CustomTreeTable::_render_headers() {
  qDeleteAll(header_->children());
  header_labels_.clear();
  header_dividers_.clear();
  header_spacer_ = nullptr;
  const QStringList shown = model_->displaycolumns();
  for (int i = 0; i < shown.size(); ++i) {
    // A heading wider than its column is cut with an ellipsis, the whole of it in the tooltip.
    auto* label =
        new ElidedLabel(model_->heading_text(shown[i]), model_->options().heading_lines, header_);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(header_font_);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    header_labels_.push_back(label);
    if (i < shown.size() - 1) {
      auto* divider = new TreeTableDivider(this, i, header_);
      divider->show();
      header_dividers_.push_back(divider);
    }
  }
  header_spacer_ = new QWidget(header_);
  header_spacer_->show();
  relayout_header();
}

void CustomTreeTable::_reflow_rows() { model_->reflow_rows(); }

void CustomTreeTable::relayout_header() {
  const int n = static_cast<int>(header_labels_.size());
  const int h = header_->height();
  const int data_w = header_->width() - SCROLLBAR_COMPENSATE_PX - DIVIDER_PX * std::max(0, n - 1);
  std::vector<int> widths = column_widths(data_w);
  widths.resize(n, 0);
  int x = 0;
  for (int i = 0; i < n; ++i) {
    header_labels_[i]->setGeometry(x, 0, widths[i], h);
    x += widths[i];
    if (i < n - 1) {
      header_dividers_[i]->setGeometry(x, 0, DIVIDER_PX, h);
      x += DIVIDER_PX;
    }
  }
  if (header_spacer_) header_spacer_->setGeometry(x, 0, SCROLLBAR_COMPENSATE_PX, h);
}

int CustomTreeTable::body_data_width() const {
  return body_->viewport()->width() - DIVIDER_PX * std::max(0, model_->columnCount() - 1);
}

void CustomTreeTable::relayout_body() {
  const int n = model_->columnCount();
  const std::vector<int> widths = column_widths(body_data_width());
  for (int i = 0; i < n; ++i) {
    body_->setColumnWidth(i, widths[i] + (i < n - 1 ? DIVIDER_PX : 0));
  }
}

std::vector<ColumnFit> CustomTreeTable::column_fits() const {
  const QStringList shown = model_->displaycolumns();
  std::vector<ColumnFit> fits = model_->cell_fits();
  fits.resize(shown.size());
  for (qsizetype i = 0; i < shown.size(); ++i) {
    ColumnFit& fit = fits[static_cast<size_t>(i)];
    fit.need = std::max(fit.need, heading_width_for(model_->heading_text(shown[i])));
  }
  return fits;
}

std::vector<int> CustomTreeTable::column_widths(int data_width) const {
  return fit_column_widths(model_->display_weights(), column_fits(), data_width);
}

int CustomTreeTable::needed_width() const {
  int need = 0;
  for (const ColumnFit& fit : column_fits()) need += fit.need;
  return need;
}

void CustomTreeTable::_on_divider_press(int left_idx, double screen_x) {
  const QStringList shown = model_->displaycolumns();
  if (left_idx < 0 || left_idx + 1 >= shown.size()) return;
  ResizeState state;
  state.left_idx = left_idx;
  state.right_idx = left_idx + 1;
  state.start_x = screen_x;
  state.left_w = model_->column_width(shown[left_idx]);
  state.right_w = model_->column_width(shown[left_idx + 1]);
  const int cell_w = left_idx < header_labels_.size() ? header_labels_[left_idx]->width() : 1;
  state.ref_w_px = std::max(1, cell_w);
  resize_state_ = state;
}

void CustomTreeTable::_on_divider_drag(int left_idx, double screen_x) {
  if (!resize_state_ || resize_state_->left_idx != left_idx) return;
  const QStringList shown = model_->displaycolumns();
  if (resize_state_->right_idx >= shown.size()) return;
  const auto [new_left, new_right] = drag_widths(*resize_state_, screen_x);
  model_->set_dragged_widths(shown[resize_state_->left_idx], new_left,
                             shown[resize_state_->right_idx], new_right);
}

void CustomTreeTable::_on_divider_release() { resize_state_.reset(); }

bool CustomTreeTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == header_ && event->type() == QEvent::Resize) {
    relayout_header();
  } else if (watched == body_->viewport()) {
    if (event->type() == QEvent::Resize) relayout_body();
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      return handle_body_mouse(event);
    }
  }
  return QFrame::eventFilter(watched, event);
}

bool CustomTreeTable::handle_body_mouse(QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  const QPoint pos = mouse->position().toPoint();
  const QModelIndex index = body_->indexAt(pos);
  const TableRow* row = model_->row_at(index.row());
  if (!index.isValid() || !row || row->removed) return false;
  // Handlers may delete the row or the table; keep what the click needs.
  const QString id = row->id;
  const std::shared_ptr<const RowBuild> build = row->build;
  const QString col = model_->displaycolumns().value(index.column());
  const TableEvent table_event{pos, mouse->globalPosition().toPoint(), body_->viewport()};
  QPointer<CustomTreeTable> self(this);

  if (event->type() == QEvent::MouseButtonDblClick && build->double_click) {
    build->double_click(table_event);
    return true;
  }
  // The gap after a cell belongs to the row, not to the cell.
  const auto* delegate = static_cast<TreeTableDelegate*>(body_->itemDelegate());
  const bool on_cell =
      delegate->content_rect(body_->visualRect(index), index.column()).contains(pos);
  bool stop = false;
  if (on_cell) {
    const auto handler = build->click_handlers.constFind(col);
    if (handler != build->click_handlers.constEnd() && handler.value()) {
      stop = handler.value()(id, table_event);
    }
  }
  if (!self) return true;
  if (!stop && model_->selectable()) {
    model_->selection_set(id);
    setFocus(Qt::MouseFocusReason);
  }
  return true;
}

}  // namespace pos
