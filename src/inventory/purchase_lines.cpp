#include "inventory/purchase_lines.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/format.h"
#include "core/translator.h"
#include "inventory/inventory_style.h"
#include "ui/fonts.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::inventory {

namespace {

constexpr int kColumnCount = 8;

// The heading key of each column, in the order of kPurchaseColumns.
constexpr const char* kHeadings[] = {
    "inv_col_barcode",      "inv_col_product_name", "quantity",      "unit",
    "inv_cost_placeholder", "inv_col_total",        "pt_col_expiry", "inv_col_actions"};

// A cell that shows as much of its text as its share of the row allows, the rest elided; the
// whole text is its tool tip.
class Cell : public QLabel {
 public:
  Cell(QWidget* parent, const QString& text, const QFont& font) : QLabel(parent), full_(text) {
    setFont(font);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumHeight(QFontMetrics(font).height() + 4);
    keep_figure_whole();
    fit();
  }
  const QString& full_text() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    fit();
  }
  // The page's live scaling changed the font: the text is measured again.
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
      setMinimumHeight(QFontMetrics(font()).height() + 4);
      keep_figure_whole();
      fit();
    }
  }

 private:
  // A quantity or an amount cut short reads as another figure: its cell is never narrower.
  void keep_figure_whole() {
    const bool figure =
        std::any_of(full_.begin(), full_.end(), [](QChar c) { return c.isDigit(); }) &&
        std::none_of(full_.begin(), full_.end(), [](QChar c) { return c.isLetter(); });
    if (figure) setMinimumWidth(QFontMetrics(font()).horizontalAdvance(full_) + 4);
  }
  void fit() {
    const QFontMetrics m(font());
    const int room = std::max(0, width() - 4);
    const bool elides = m.horizontalAdvance(full_) > room;
    setProperty("pos_elides", elides);
    setText(elides ? m.elidedText(full_, Qt::ElideRight, room) : full_);
    setToolTip(elides ? full_ : QString());
  }
  QString full_;
};

// Display order of the columns: logical order left to right, mirrored right to left.
QList<int> display_order(bool is_ltr) {
  QList<int> order;
  for (int i = 0; i < kColumnCount; ++i) order << (is_ltr ? i : kColumnCount - 1 - i);
  return order;
}

// Every column but the last shown (the actions in left-to-right, the barcode in right-to-left
// layout) keeps its base width once the row is wide enough; below that all shrink together by
// their widths. The last one takes the spare width, never less than 140.
void add_column(QHBoxLayout* row, QWidget* column, int i, bool last_shown) {
  if (last_shown) {
    column->setMinimumWidth(std::max(column->minimumWidth(), 140));
  } else {
    column->setMaximumWidth(kPurchaseWidths[i]);
  }
  row->addWidget(column, kPurchaseWidths[i]);
}

bool last_shown(int i, bool is_ltr) { return i == (is_ltr ? kColumnCount - 1 : 0); }

QHBoxLayout* column_row(QWidget* parent) {
  auto* row = new QHBoxLayout(parent);
  row->setContentsMargins(4, 0, 4, 0);
  row->setSpacing(4);
  return row;
}

}  // namespace

PurchaseLinesList::PurchaseLinesList(QWidget* parent, bool is_ltr, ScaleRegistrar scale)
    : QFrame(parent), is_ltr_(is_ltr), scale_(std::move(scale)) {
  setObjectName(QStringLiteral("table_container"));
  ui_style::style_panel(this, kBlockColor, 15);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->setSpacing(0);

  header_ = new QFrame(this);
  header_->setObjectName(QStringLiteral("header_frame"));
  set_themed_style(header_, QStringLiteral("QFrame#header_frame { background: %1; }"),
                   {ColorPair("#f1f1f1", "#2f2f2f")});
  // A heading takes two lines rather than lose words when its column is narrow: the header holds
  // two lines of its font.
  const QFont heading = cairo_font(11, true);
  const int header_height = 2 * line_height_at_least(heading, 24);
  header_->setFixedHeight(header_height);
  scaled(scale_, header_, header_height, std::nullopt);
  QHBoxLayout* titles = column_row(header_);
  for (int i : display_order(is_ltr_)) {
    auto* title = new QLabel(_(QString::fromLatin1(kHeadings[i])), header_);
    title->setFont(heading);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setObjectName(QString::fromLatin1(kPurchaseColumns[i]));
    scaled(scale_, title, std::nullopt, 11, true, false);
    add_column(titles, title, i, last_shown(i, is_ltr_));
  }
  layout->addWidget(header_);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("purchase_list_frame"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Always there, so the rows keep the header's width however many there are.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  body_ = new QWidget(scroll_);
  body_->setObjectName(QStringLiteral("purchase_rows"));
  set_themed_style(body_, QStringLiteral("QWidget#purchase_rows { background: %1; }"),
                   {kBlockColor});
  body_layout_ = new QVBoxLayout(body_);
  body_layout_->setContentsMargins(0, 2, 0, 0);
  body_layout_->setSpacing(2);
  body_layout_->addStretch(1);
  scroll_->setWidget(body_);
  layout->addWidget(scroll_, 1);
  const int bar = scroll_->verticalScrollBar()->sizeHint().width();
  titles->setContentsMargins(is_ltr_ ? 4 : 4 + bar, 0, is_ltr_ ? 4 + bar : 4, 0);
  if (!is_ltr_) scroll_->setLayoutDirection(Qt::RightToLeft);
  body_->setLayoutDirection(Qt::LeftToRight);
}

QStringList PurchaseLinesList::display_columns() const {
  QStringList out;
  for (int i : display_order(is_ltr_)) out << QString::fromLatin1(kPurchaseColumns[i]);
  return out;
}

void PurchaseLinesList::add_line(const PurchaseLine& line) {
  auto* row = new PurchaseRow(body_, line, is_ltr_, scale_);
  body_layout_->insertWidget(body_layout_->count() - 1, row);
  rows_ << row;
  connect(row, &PurchaseRow::clicked, this, [this, row] { select_row(index_of(row)); });
  connect(row, &PurchaseRow::delete_pressed, this,
          [this, row] { delete_row_frame(index_of(row)); });
  connect(row, &PurchaseRow::edit_pressed, this, [this, row] { edit_row_frame(index_of(row)); });
  emit lines_changed();
}

QList<PurchaseLine> PurchaseLinesList::lines() const {
  QList<PurchaseLine> out;
  for (const PurchaseRow* r : rows_) out << r->item_data();
  return out;
}

void PurchaseLinesList::clear() {
  for (PurchaseRow* r : rows_) {
    r->hide();
    r->deleteLater();
  }
  rows_.clear();
  selected_ = nullptr;
  emit lines_changed();
}

int PurchaseLinesList::index_of(const PurchaseRow* row) const {
  return static_cast<int>(rows_.indexOf(const_cast<PurchaseRow*>(row)));
}

void PurchaseLinesList::select_row(int index) {
  PurchaseRow* row = rows_.value(index);
  if (!row) return;
  if (selected_) selected_->set_highlighted(false);
  selected_ = row;
  row->set_highlighted(true);
  // The row holds the focus, so Delete now removes it.
  row->setFocus(Qt::MouseFocusReason);
}

std::optional<int> PurchaseLinesList::selected_row() const {
  if (!selected_) return std::nullopt;
  return index_of(selected_);
}

void PurchaseLinesList::delete_row_frame(int index) {
  PurchaseRow* row = rows_.value(index);
  if (!row) return;
  if (row == selected_) selected_ = nullptr;
  rows_.removeAt(index);
  row->hide();
  // The row's own button may be the caller: the row goes once its handler has returned.
  row->deleteLater();
  emit lines_changed();
}

void PurchaseLinesList::edit_row_frame(int index) {
  PurchaseRow* row = rows_.value(index);
  if (!row) return;
  const PurchaseLine line = row->item_data();
  delete_row_frame(index);
  emit edit_requested(line);
}

PurchaseRow::PurchaseRow(QWidget* parent, const PurchaseLine& line, bool is_ltr,
                         const ScaleRegistrar& scale)
    : QFrame(parent), line_(line) {
  setObjectName(QStringLiteral("purchase_row"));
  setFixedHeight(50);
  scaled(scale, this, 50, std::nullopt);
  setFocusPolicy(Qt::ClickFocus);
  set_highlighted(false);
  QHBoxLayout* cells = column_row(this);
  const QFont font = cairo_font(13);
  const QStringList texts = {
      line.barcode.isEmpty() ? _(QStringLiteral("inv_unlinked_item_badge")) : line.barcode,
      line.name,
      format_quantity(line.qty),
      line.unit_label,
      format_amount(line.cost),
      format_amount(line.total),
      line.expiry_date.isEmpty() ? QStringLiteral("-") : line.expiry_date,
  };
  for (int i : display_order(is_ltr)) {
    const QString key = QString::fromLatin1(kPurchaseColumns[i]);
    if (i < kColumnCount - 1) {
      auto* cell = new Cell(this, texts[i], font);
      cell->setObjectName(key);
      scaled(scale, cell, std::nullopt, 13, false, false);
      add_column(cells, cell, i, last_shown(i, is_ltr));
      cells_.insert(key, cell);
      continue;
    }
    auto* actions = new QWidget(this);
    actions->setObjectName(key);
    actions->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    // Delete stands left of Edit in both directions.
    auto* del = button(actions, "delete_btn", _(QStringLiteral("delete")), ColorPair("#e67e22"),
                       ColorPair("#d35400"), 11);
    auto* edit = button(actions, "edit_btn", _(QStringLiteral("edit")), ColorPair("#8e44ad"),
                        ColorPair("#7d3c98"), 11);
    for (QPushButton* b : {del, edit}) {
      ui_style::hold_height(b, 28);
      scaled(scale, b, 28, 11, true);
    }
    buttons->addStretch(1);
    buttons->addWidget(del);
    buttons->addWidget(edit);
    buttons->addStretch(1);
    actions->setMinimumWidth(del->minimumWidth() + edit->minimumWidth() + 4);
    connect(del, &QPushButton::clicked, this, &PurchaseRow::delete_pressed);
    connect(edit, &QPushButton::clicked, this, &PurchaseRow::edit_pressed);
    delete_btn_ = del;
    edit_btn_ = edit;
    add_column(cells, actions, i, last_shown(i, is_ltr));
  }
}

void PurchaseRow::set_highlighted(bool on) {
  highlighted_ = on;
  set_themed_style(this,
                   QStringLiteral("QFrame#purchase_row { background: %1; border-radius: 5px; "
                                  "border-bottom: 1px solid %2; }"),
                   {on ? ColorPair("#f0f0f0", "#2b2b2b") : ColorPair("transparent"),
                    ColorPair("#eeeeee", "#333333")});
}

QString PurchaseRow::cell_text(const QString& key) const {
  const auto* cell = static_cast<const Cell*>(cells_.value(key));
  return cell ? cell->full_text() : QString();
}

// A click on a cell reaches the row too: labels leave mouse presses to their parent.
void PurchaseRow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
  QFrame::mousePressEvent(event);
}

void PurchaseRow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    emit delete_pressed();
    return;
  }
  QFrame::keyPressEvent(event);
}

}  // namespace pos::inventory
