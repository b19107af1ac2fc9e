/*
 * Shows purchase ledger rows in a table that is filled page by page. A load sets query_, and
 * start_load hands copies of the query and the cursor to a background job; show_page then appends
 * the rows to records_ and keeps the cursor of the page after them. A table row holds only its
 * index into records_, so the two must be cleared and extended together, and the cell source and
 * the details button both go through that index. Column widths come from the headings and the
 * first page's texts, and are worked out again whenever the text step or the page scale changes.
 */
#include "suppliers/purchase_log_view.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "core/db.h"
#include "core/translator.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::suppliers {

namespace {

// The constructor reads the step under this key and adjust_font writes it; under another key a
// stored step would no longer be found and the size would start from "0".
const char* const kFontDeltaKey = "purchase_log_font_delta";
// Rows left below the view when the next page is asked for.
constexpr int kPrefetchRows = 20;

// Logical columns 7 (date) down to 0 (actions) with their headings.
struct LogColumn {
  // Matched as text in log_cell_text, so an id without a branch there draws empty cells.
  const char* id;
  const char* heading;
};
// The order carries meaning: the last entry is measured as the button column, and widest_ is
// indexed by position here. row_texts lists its texts by hand in the same order.
constexpr LogColumn kColumns[] = {
    {"date", "crm_sl_col_datetime"},
    {"user", "suppliers_col_user"},
    {"supplier", "suppliers_col_name"},
    {"type", "suppliers_col_type"},
    {"purchase", "suppliers_col_purchase_value"},
    {"payment", "suppliers_col_payment_amount"},
    {"remaining", "crm_sl_col_remaining"},
    {"actions", "crm_sl_col_actions"},
};
static_assert(std::size(kColumns) == 8, "one widest text kept per column");

}  // namespace

QStringList PurchaseLogView::column_ids() {
  QStringList ids;
  for (const LogColumn& c : kColumns) ids << QString::fromLatin1(c.id);
  return ids;
}

// labels is filled by its default initializer before details is looked up. show_page builds a new
// object for each first page, so the words are looked up again then.
LogRowTexts::LogRowTexts() : details(_(QStringLiteral("crm_details_btn"))) {}

// Date, supplier and actions return before ledger_cells is called, because those columns need none
// of its work. The other columns build the whole set of cells and return one of them.
QString log_cell_text(const LedgerDisplayRow& r, const QString& column, const LogRowTexts& texts) {
  if (column == QLatin1String("date")) return r.row.date;
  if (column == QLatin1String("supplier")) return r.supplier_name;
  if (column == QLatin1String("actions")) return texts.details;
  LedgerCells cells = ledger_cells(r, texts.labels);
  if (column == QLatin1String("user")) {
    // The table draws one line per cell: the author follows the device on the same line.
    QString user = std::move(cells.user);
    // "Till 2\nSara" is drawn as "Till 2 Sara"; row_texts keeps the line break.
    return user.replace(QLatin1Char('\n'), QLatin1Char(' '));
  }
  if (column == QLatin1String("type")) return cells.type_label;
  if (column == QLatin1String("purchase")) return cells.purchase_value;
  if (column == QLatin1String("payment")) return cells.payment;
  if (column == QLatin1String("remaining")) return cells.remaining;
  return {};
}

// build_table must run before apply_delta, which uses table_. The stored step is applied here with
// scale_ still 1.0; set_scale brings in the page's real scale later.
PurchaseLogView::PurchaseLogView(QWidget* parent, bool is_ltr, const ScaleRegistrar& scale)
    : QWidget(parent), is_ltr_(is_ltr) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 10, 0, 0);
  column->setSpacing(10);
  column->addWidget(build_toolbar(scale));
  build_table();
  column->addWidget(table_, 1);
  delta_ = parse_font_delta(get_setting(QString::fromLatin1(kFontDeltaKey), QStringLiteral("0")));
  apply_delta();
}

QWidget* PurchaseLogView::build_toolbar(const ScaleRegistrar& scale) {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setDirection(is_ltr_ ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(5);
  // Captures by reference, which works because the helper is called only while build_toolbar runs.
  auto step_button = [&](const QString& text) {
    auto* b = new QPushButton(ui::caption(text), bar);
    b->setFont(cairo_font(13, true));
    b->setFixedWidth(40);
    // Inside a dialog, Qt makes push buttons auto-default, and Enter could then press this one.
    b->setAutoDefault(false);
    ui_style::style_button(b, ui_style::kSoftButton, ui_style::kSoftButtonHover,
                           ui_style::kSoftButtonText, 8);
    ui_style::hold_height(b, 36);
    scale(b, 36, 40, 13, true);
    row->addWidget(b);
    return b;
  };
  font_dec_btn_ = step_button(QStringLiteral("A-"));
  font_inc_btn_ = step_button(QStringLiteral("A+"));
  connect(font_dec_btn_, &QPushButton::clicked, this, [this] { adjust_font(-1); });
  connect(font_inc_btn_, &QPushButton::clicked, this, [this] { adjust_font(+1); });
  row->addStretch(1);

  product_entry_ = new QLineEdit(bar);
  product_entry_->setObjectName(QStringLiteral("purchase_log_product_entry"));
  product_entry_->setPlaceholderText(_(QStringLiteral("suppliers_product_search_placeholder")));
  product_entry_->setFont(cairo_font(12));
  ui_style::hold_height(product_entry_, 36);
  product_entry_->setFixedWidth(240);
  apply_text_direction(product_entry_);
  scale(product_entry_, 36, 240, 12, false);
  // textEdited fires for typing but not for setText, so filling the entry from code starts no
  // load. Each edit starts a first page for all suppliers, even when one supplier's history was on
  // show.
  connect(product_entry_, &QLineEdit::textEdited, this, [this] { load_all_suppliers_history(); });
  row->addSpacing(5);
  row->addWidget(product_entry_);
  row->addSpacing(10);

  refresh_btn_ =
      new QPushButton(ui::caption(ic(QStringLiteral("🔄 ") + _(QStringLiteral("refresh")))), bar);
  refresh_btn_->setObjectName(QStringLiteral("refresh_purchase_log_btn"));
  refresh_btn_->setFont(cairo_font(12, true));
  refresh_btn_->setMinimumWidth(120);
  refresh_btn_->setAutoDefault(false);
  ui_style::style_button(refresh_btn_, ColorPair("#3498db"), ColorPair("#2980b9"), "white", 8);
  ui_style::hold_height(refresh_btn_, 36);
  scale(refresh_btn_, 36, std::nullopt, 12, true);
  connect(refresh_btn_, &QPushButton::clicked, this, [this] { emit refresh_requested(); });
  row->addWidget(refresh_btn_);
  return bar;
}

void PurchaseLogView::build_table() {
  TableOptions options;
  options.row_height = 50;
  options.font_size = 15;
  options.header_font_size = 16;
  // Eight columns in French: "Montant du paiement" and its kind wrap once.
  options.heading_lines = 2;
  table_ = new CustomTreeTable(this, column_ids(), options);
  table_->setObjectName(QStringLiteral("purchase_log_table"));
  QStringList shown;
  // For Arabic the ids are prepended, giving actions, remaining and so on up to date, which puts
  // the date at the right edge. Only the display order changes; the logical order of column_ids
  // stays.
  for (const LogColumn& c : kColumns) {
    const QString id = QString::fromLatin1(c.id);
    table_->heading(id, _(QString::fromLatin1(c.heading)));
    // Reading order runs from the start side: right to left in Arabic.
    if (is_ltr_) {
      shown.append(id);
    } else {
      shown.prepend(id);
    }
  }
  table_->set_option(QStringLiteral("displaycolumns"), shown);
  table_->set_column_button(QStringLiteral("actions"), ColorPair("#720eec"), ColorPair("#5a0bb8"));
  // A long supplier's name gives up its end (its tool tip shows it) before who wrote the row.
  table_->model()->set_gives_way_first(QStringLiteral("supplier"));
  // No rows exist yet and widest_ is empty, so this first fit has just the headings and the button
  // text to go by.
  fit_columns();
  // Rows carry only their record's index as their id; the texts are made when drawn, so a log
  // of any length costs only its visible rows.
  table_->model()->set_cell_source([this](const TableRow& row, const QString& col) {
    // The id "12" stands for records_[12]. An id that is no number or is out of range gives an
    // empty cell, which also covers the moment in show_page when a row is inserted before its
    // record is stored.
    bool ok = false;
    const qsizetype index = row.id.toLongLong(&ok);
    if (!ok || index < 0 || index >= std::ssize(records_)) return QString();
    return log_cell_text(records_[static_cast<size_t>(index)], col, texts_);
  });
  table_->bind_column_click(QStringLiteral("actions"),
                            [this](const QString& id, const TableEvent&) {
                              bool ok = false;
                              const qsizetype index = id.toLongLong(&ok);
                              // The signal passes a reference into records_, which the next first
                              // page clears, so a receiver must copy whatever it keeps.
                              if (ok && index >= 0 && index < std::ssize(records_))
                                emit details_requested(records_[static_cast<size_t>(index)]);
                              return true;
                            });
  connect(table_->body()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    const QScrollBar* bar = table_->body()->verticalScrollBar();
    // With rows 50 high, the next page is asked for once the bar is within 20 * 50 = 1000 of its
    // maximum. Further scroll steps in that zone are absorbed by the check at the top of
    // start_load.
    if (value >= bar->maximum() - kPrefetchRows * table_->row_height()) start_load(false);
  });
}

void PurchaseLogView::load_all_suppliers_history() {
  query_ = {LedgerQuery::Kind::all_suppliers, product_entry_->text().trimmed()};
  start_load(true);
}

void PurchaseLogView::load_supplier_history(const QString& name) {
  query_ = {LedgerQuery::Kind::one_supplier, name};
  start_load(true);
}

void PurchaseLogView::start_load(bool first) {
  // A scroll load is dropped while another load is running or when no cursor is left. A first load
  // always goes ahead, so new filter text need not wait for the page in flight.
  if (!first && (fetching_ || !next_)) return;
  fetching_ = true;
  // The job works on copies because it runs off the user-interface thread, while query_ and next_
  // may change under a newer load.
  const LedgerQuery query = query_;
  const std::optional<LedgerCursor> after = first ? std::nullopt : next_;
  // Until the new first page arrives there is no cursor, so has_more() is false. If that load
  // fails, scrolling asks for nothing until another first load succeeds; a failed later page keeps
  // its cursor, and a scroll asks for the same page again.
  if (first) next_.reset();
  loads_.start<LedgerPage>(
      this, "Error loading the purchase log: ",
      [query, after] {
        // The connection is opened inside the job, so it belongs to that job and is not shared
        // with the user-interface thread.
        auto conn = connect_db();
        return fetch_ledger_page(conn, query, after, kPageSize);
      },
      [this, first](LedgerPage&& page) { show_page(std::move(page), first); },
      [this](const QString& error) {
        // The rows shown stay; the next load, a refresh or a scroll, tries again.
        fetching_ = false;
        show_error(window(), _(QStringLiteral("error")),
                   _(QStringLiteral("suppliers_log_load_failed"), {error}));
      });
}

// The index is not checked: it must lie between 0 and records().size() - 1.
QStringList PurchaseLogView::row_texts(int index) const {
  const LedgerDisplayRow& r = records_[static_cast<size_t>(index)];
  const LedgerCells cells = ledger_cells(r);
  return {
      r.row.date,           cells.user,    r.supplier_name, cells.type_label,
      cells.purchase_value, cells.payment, cells.remaining, _(QStringLiteral("crm_details_btn"))};
}

void PurchaseLogView::show_page(LedgerPage&& page, bool first) {
  fetching_ = false;
  if (first) {
    table_->model()->clear();
    records_.clear();
    texts_ = LogRowTexts();
  }
  for (auto& r : page.rows) {
    // The id is taken before the record is pushed, so it equals the index the record is about to
    // get: after a first page of 200 rows, the next row gets "200". Swapping the two lines would
    // shift each id by one.
    table_->insert({}, {}, QString::number(records_.size()));
    records_.push_back(std::move(r));
  }
  if (first) {
    widest_.fill(QString());
    // The first page stands for the log: later pages are drawn in the widths it gave.
    std::array<int, std::size(kColumns)> widths{};
    // Texts already measured in a column are skipped, so 200 rows naming three suppliers cost
    // three measurements in that column.
    std::array<QSet<QString>, std::size(kColumns)> seen;
    for (const LedgerDisplayRow& r : records_) {
      for (size_t c = 0; c < std::size(kColumns); ++c) {
        QString text = log_cell_text(r, QString::fromLatin1(kColumns[c].id), texts_);
        if (seen[c].contains(text)) continue;
        const int width = table_->cell_width_for(text, c + 1 == std::size(kColumns));
        seen[c].insert(text);
        if (width > widths[c]) {
          // The text is kept along with its width because the width holds only for the current
          // font; fit_columns measures the text again after a size change.
          widths[c] = width;
          widest_[c] = std::move(text);
        }
      }
    }
    fit_columns();
  }
  // Set before rows_shown is emitted, so a listener that asks has_more() gets the answer for this
  // page. The loop above moved the rows' contents out but left their number, so page.rows.size()
  // is still the page's count.
  next_ = page.next;
  emit rows_shown(static_cast<int>(page.rows.size()), first);
}

void PurchaseLogView::adjust_font(int step) {
  // At a limit the step stays as it was, yet it is still stored, applied and announced.
  delta_ = step_font_delta(delta_, step);
  try {
    set_setting(QString::fromLatin1(kFontDeltaKey), QString::number(delta_));
  } catch (...) {
    // The step still applies until the program ends.
  }
  apply_delta();
  emit font_step_changed();
}

void PurchaseLogView::set_scale(double scale) {
  scale_ = scale;
  apply_delta();
}

void PurchaseLogView::apply_delta() {
  // One text step adds 1 to both fonts and 3 to the row height: a step of 2 gives rows 6 higher, a
  // step of -3 gives rows 9 lower. The step is added after scaling, so it weighs the same at any
  // scale. fit_columns has to follow, since it measures with the new fonts.
  table_->apply_live_scale(scaled_size(50, scale_) + 3 * delta_,
                           scaled_size(15, scale_, 0.75) + delta_,
                           scaled_size(16, scale_, 0.75) + delta_);
  fit_columns();
}

void PurchaseLogView::fit_columns() {
  // Each column's share of the width is what its widest text needs in the language shown, its
  // heading's or a cell's: French headings and an account's name run longer than Arabic ones,
  // an Arabic supplier's name longer than its heading, and the amounts need the least.
  for (size_t c = 0; c < std::size(kColumns); ++c) {
    const QString id = QString::fromLatin1(kColumns[c].id);
    const bool button = c + 1 == std::size(kColumns);
    const QString cell = button ? texts_.details : widest_[c];
    table_->column(id,
                   std::max(table_->heading_width_for(_(QString::fromLatin1(kColumns[c].heading))),
                            table_->cell_width_for(cell, button)));
  }
}

}  // namespace pos::suppliers
