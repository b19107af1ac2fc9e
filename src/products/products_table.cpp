/*
 * Shows products in a table that is filled window by window as the user scrolls. load resets the
 * position and fetch_window reads the next rows on a worker, after which show_window appends them
 * on the page's side and checks whether more are needed. records_ maps each table row id to its
 * product and the unit shown, and must stay in step with the table's rows. after_key_ and
 * complete_ tell where the next window starts and whether to ask for one at all.
 */
#include "products/products_table.h"

#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/bidi_fence.h"
#include "core/translator.h"
#include "products/logic/table_prefs.h"
#include "ui/custom_tree_table.h"
#include "ui/fonts.h"
#include "ui/heading_fit.h"
#include "ui/widget_style.h"

namespace pos::products {

namespace {

// The cells as the table holds them. The struck price is isolated left to right: its strokes
// split the number into pieces that a right-to-left row would put in the wrong order.
QVariantList table_values(const QStringList& cells) {
  QVariantList values;
  values.reserve(cells.size());
  for (const QString& cell : cells) values << cell;
  // The size test keeps shorter rows from being indexed out of range. Only a price carrying the
  // combining stroke U+0336 is fenced; a plain one passes unchanged.
  if (cells.size() > 5 && cells[5].contains(QChar(0x0336)))
    values[5] = fenced(cells[5], kLeftToRightIsolate);
  return values;
}

}  // namespace

ProductsTable::ProductsTable(QWidget* parent, const QString& lang, const QString& select_color)
    : QWidget(parent), lang_(lang), job_(this, QStringLiteral("Error loading products: ")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("products_load_message"));
  message_->setFont(cairo_font(13, true));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  ui_style::set_text_color(message_, ColorPair("#e74c3c"));
  message_->hide();
  layout->addWidget(message_);

  TableOptions options;
  options.row_height = 40;
  options.font_size = 11;
  options.header_font_size = 12;
  options.selectable = true;
  options.select_color = ColorPair(select_color);
  table_ = new CustomTreeTable(this, column_keys(), options);
  layout->addWidget(table_, 1);

  for (const ColumnDef& def : column_defs()) {
    const QString key = QString::fromLatin1(def.key);
    table_->heading(key, _(QString::fromLatin1(def.heading_key)));
    table_->column(key, def.width, QStringLiteral("center"));
  }
  // Comes after the loop because it works on the headings and widths set there.
  fit_table_headings(table_);
  table_->bind_column_click(QStringLiteral("unit"), [this](const QString& id, const TableEvent& e) {
    emit unit_clicked(id, e.global_pos);
    return false;
  });
  table_->bind_column_click(QStringLiteral("image"), [this](const QString& id, const TableEvent&) {
    emit image_clicked(id);
    return false;
  });
  table_->set_column_button(QStringLiteral("image"));
  // Reports the first selected row, and emits nothing when no row is selected.
  table_->bind(QStringLiteral("<Double-1>"), [this](const TableEvent&) {
    const QStringList selected = table_->selection();
    if (!selected.isEmpty()) emit row_double_clicked(selected.front());
  });
  table_->tag_configure(QStringLiteral("low_stock"), {{QStringLiteral("foreground"), "red"}});

  QScrollBar* bar = table_->body()->verticalScrollBar();
  // Scrolling alone is not enough: the range also changes when the table is resized or its rows
  // change height, which can bring the end of the loaded rows into view without any scrolling.
  connect(bar, &QScrollBar::valueChanged, this, &ProductsTable::fetch_more_if_near_end);
  connect(bar, &QScrollBar::rangeChanged, this, &ProductsTable::fetch_more_if_near_end);
}

// Starts again from the first window. The rows on screen are left alone here and are replaced only
// when the new window arrives or fails, so the table does not go blank in between.
void ProductsTable::load(const ProductsQuery& query) {
  query_ = query;
  after_key_ = 0;
  complete_ = false;
  fetch_window(true);
}

void ProductsTable::fetch_window(bool first) {
  // The worker gets copies of the query, position and language, so it does not touch the widget's
  // members, which can change while it runs.
  const ProductsQuery query = query_;
  const qint64 after = after_key_;
  const QString lang = lang_;
  job_.start<std::vector<ShownRow>>(
      [query, after, lang](JobControl& control) {
        db::Connection conn = control.connect();
        std::vector<ShownRow> shown;
        for (ProductRow& row : load_product_rows(conn, query, after, kWindowRows)) {
          // Rows start out showing the piece, matching the Unit::piece that show_window writes
          // into their records.
          QVariantList values = table_values(row_cells(row, Unit::piece, lang));
          // Must be worked out before the next line, which moves the row away.
          const bool low = is_low_stock(row);
          shown.push_back({std::move(row), std::move(values), low});
        }
        return shown;
      },
      [this, first](std::vector<ShownRow> rows) { show_window(std::move(rows), first); }, {},
      [this, first](const QString& error) { show_failure(error, first); });
}

void ProductsTable::clear_rows() {
  for (const QString& id : table_->get_children()) table_->delete_item(id);
  records_ = {};
}

// For a first window the old rows and any error message go before the new rows are inserted; later
// windows are appended below what is there.
void ProductsTable::show_window(std::vector<ShownRow> rows, bool first) {
  if (first) {
    clear_rows();
    message_->hide();
  }
  // A window that is not full marks the end. If the number of products is an exact multiple of
  // kWindowRows, one more fetch returns no rows, which ends the loading and leaves after_key_ as
  // it was.
  complete_ = static_cast<int>(rows.size()) < kWindowRows;
  if (!rows.empty()) after_key_ = rows.back().row.key;
  const QStringList low{QStringLiteral("low_stock")};
  for (ShownRow& shown : rows) {
    const QString id = table_->insert(shown.values, shown.low_stock ? low : QStringList());
    records_.insert(id, ProductRecord{std::move(shown.row), Unit::piece});
  }
  emit rows_shown(static_cast<int>(records_.size()));
  // One window may not fill a tall table, so the check is repeated here without waiting for a
  // scroll.
  fetch_more_if_near_end();
}

void ProductsTable::show_failure(const QString& error, bool first) {
  // Rows of an earlier load must not pass for the result of this one.
  if (first) clear_rows();
  // Stops scrolling from asking again and again after a failure; the next load clears the flag.
  // When a later window fails, the rows already shown stay, with the message above them.
  complete_ = true;
  message_->setText(_(QStringLiteral("pt_load_failed"), {error}));
  message_->show();
}

void ProductsTable::fetch_more_if_near_end() {
  if (complete_ || job_.running()) return;
  QTableView* body = table_->body();
  const int loaded = static_cast<int>(records_.size());
  // rowAt gives -1 when the rows end above the bottom edge, in which case the last row counts as
  // the last visible one. With 200 rows loaded and row 149 at the bottom, 200 - 1 - 149 = 50 rows
  // remain below, and the next window is fetched if that is less than kPrefetchRows.
  int last_visible = body->rowAt(body->viewport()->height() - 1);
  if (last_visible < 0) last_visible = body->model()->rowCount() - 1;
  if (loaded - 1 - last_visible < kPrefetchRows) fetch_window(false);
}

// The pointer leads into records_, so use it at once and do not keep it across a load or a new
// window.
const ProductRecord* ProductsTable::record(const QString& row_id) const {
  const auto it = records_.constFind(row_id);
  return it == records_.cend() ? nullptr : &it.value();
}

// Rebuilds the row's cells from the stored product without a database read, then notes the unit
// that later image clicks go by. Returns false for an id from an earlier load.
bool ProductsTable::show_unit(const QString& row_id, Unit unit) {
  auto it = records_.find(row_id);
  if (it == records_.end()) return false;
  table_->item(row_id, table_values(row_cells(it->row, unit, lang_)));
  it->current_unit = unit;
  return true;
}

void ProductsTable::set_display_columns(const QStringList& columns) {
  table_->set_option(QStringLiteral("displaycolumns"), columns);
}

}  // namespace pos::products
