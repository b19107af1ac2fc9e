/*
 * Shows the sales log with its search controls and loads its rows batch by batch. load_sales_log
 * copies the entries into filter_ and starts again from the newest sale; scrolling near the end
 * calls fetch_more, which continues from cursor_ under the same filter_. Both hand their rows to
 * show_batch, which fills records_ and the table and sets cursor_ and more_ for the next batch.
 * fetching_ keeps scrolling from asking again while a batch is under way.
 */
#include "customers/sales_log_view.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "core/clock.h"
#include "core/db.h"
#include "core/translator.h"
#include "customers/crm_style.h"
#include "customers/logic/periods.h"
#include "customers/overflow_bar.h"
#include "ui/calendar_popup.h"
#include "ui/fonts.h"
#include "ui/hint_fit.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

// Rows left below the view when the next batch is asked for.
constexpr int kPrefetchRows = 20;

}  // namespace

SalesLogView::SalesLogView(QWidget* parent, QWidget* page, bool is_ltr,
                           ScaleRegistrar register_scale, const QString& quick_period,
                           bool edit_shown, bool details_shown)
    : QWidget(parent), page_(page), is_ltr_(is_ltr), register_scale_(std::move(register_scale)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(build_controls());
  column->addWidget(build_table(), 1);
  table_->set_actions_shown(edit_shown, details_shown);
  // Needs the date entries and period buttons made by build_controls. It only fills the dates and
  // colours the buttons: no rows are read and no signal is sent until load_sales_log or
  // set_sales_log_filter is called.
  _apply_sales_log_quick_filter(quick_period.isEmpty() ? QStringLiteral("crm_filter_all")
                                                       : quick_period);
}

QWidget* SalesLogView::build_controls() {
  auto* wrap = new QWidget(this);
  auto* wrap_row = new QHBoxLayout(wrap);
  wrap_row->setContentsMargins(20, 10, 20, 10);
  controls_ = new OverflowBar(wrap, is_ltr_);
  controls_->setObjectName(QStringLiteral("sales_log_controls"));
  ui_style::style_panel(controls_, crm_style::kCard, 15, ui_style::kCardBorder, 1);
  wrap_row->addWidget(controls_);
  first_row_ = controls_->first_row();
  QWidget* parent = controls_;

  // The date entries pass no placeholder and so get neither tooltip nor eliding. The height 35 and
  // font size 13 are given twice, to the widget and to register_scale_, and must be changed
  // together.
  auto entry = [&](int width, const char* placeholder) {
    auto* e = new QLineEdit(parent);
    if (placeholder) {
      // The search entries share what the row leaves; a hint longer than that is cut by the
      // entry itself and shows whole in the tooltip.
      e->setPlaceholderText(_(QString::fromLatin1(placeholder)));
      e->setToolTip(e->placeholderText());
      e->setProperty("pos_elides", true);
    }
    e->setFont(cairo_font(13));
    ui_style::hold_height(e, 35);
    e->setMinimumWidth(width);
    apply_text_direction(e);
    register_scale_(e, 35, std::nullopt, 13, false);
    return e;
  };
  auto button = [&](const QString& text, int width, const ColorPair& fill, const ColorPair& hover,
                    const ColorPair& fg) {
    auto* b = new crm_style::TextWideButton(text, width, parent);
    b->setFont(cairo_font(13, true));
    ui_style::style_button(b, fill, hover, fg, 8);
    ui_style::hold_height(b, 35);
    register_scale_(b, 35, std::nullopt, 13, true);
    return b;
  };
  // The rows of the bar have no spacing of their own, so gaps are spacer items, which the bar
  // counts when it measures the row. Neighbouring gaps add up: 3 after the from-date and 2 before
  // the "-" make 5.
  auto add = [](QBoxLayout* row, QWidget* w, int before, int after, int stretch = 0) {
    row->addSpacing(before);
    row->addWidget(w, stretch);
    row->addSpacing(after);
  };

  customer_entry_ = entry(200, "crm_customer_search_placeholder");
  product_entry_ = entry(180, "crm_product_search_placeholder");
  from_ent_ = entry(110, nullptr);
  to_ent_ = entry(110, nullptr);
  for (QLineEdit* e : {from_ent_, to_ent_}) {
    // With the minimum of 110 set by entry(), this fixes the width, so the date entries take no
    // part in sharing out spare room.
    e->setMaximumWidth(110);
    e->installEventFilter(this);
  }
  for (QLineEdit* e : {customer_entry_, product_entry_}) {
    // textEdited fires for the user's typing only, not for setText. The date entries have no such
    // connection: a date typed there counts from the next load.
    connect(e, &QLineEdit::textEdited, this, [this] { load_sales_log(); });
    // Cut, the two hints read alike ("Rechercher par nom de …").
    ui::fit_font_to_hint(e);
  }
  search_btn_ = button(ic(_(QStringLiteral("crm_search_btn"))), 90, "#720eec", "#6609c2", "white");
  refresh_btn_ =
      button(ic(_(QStringLiteral("crm_sales_log_refresh_btn"))), 100, ui_style::kSoftButton,
             ui_style::kSoftButtonHover, ui_style::kSoftButtonText);
  for (QPushButton* b : {search_btn_, refresh_btn_}) {
    connect(b, &QPushButton::clicked, this, [this] { load_sales_log(); });
  }
  font_dec_btn_ = crm_style::font_step_button(parent, QStringLiteral("A-"));
  font_inc_btn_ = crm_style::font_step_button(parent, QStringLiteral("A+"));
  for (QPushButton* b : {font_dec_btn_, font_inc_btn_}) register_scale_(b, 35, 40, 13, true);
  connect(font_dec_btn_, &QPushButton::clicked, this, [this] { adjust_font(-1); });
  connect(font_inc_btn_, &QPushButton::clicked, this, [this] { adjust_font(+1); });

  // The start side: from-date, "-", to-date, Search, Refresh, "A-", "A+".
  add(first_row_, from_ent_, 3, 3);
  add(first_row_, new QLabel(QStringLiteral("-"), parent), 2, 2);
  add(first_row_, to_ent_, 3, 3);
  add(first_row_, search_btn_, 8, 3);
  add(first_row_, refresh_btn_, 3, 3);
  add(first_row_, font_dec_btn_, 5, 0);
  add(first_row_, font_inc_btn_, 0, 5);

  // The end side, from the far edge inwards: customer, product, All, Today ... Month. The two
  // entries take whatever the row leaves.
  quick_group_ = new QWidget(parent);
  auto* quick = new QHBoxLayout(quick_group_);
  // The group runs against the row's direction, so its first key stands at its end edge, next to
  // the product entry.
  quick->setDirection(is_ltr_ ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight);
  quick->setContentsMargins(0, 0, 0, 0);
  quick->setSpacing(6);
  for (const QString& key : customers::sales_log_period_keys()) {
    auto* b = new crm_style::TextWideButton(_(key), 80, quick_group_);
    b->setFont(cairo_font(13, true));
    ui_style::hold_height(b, 35);
    register_scale_(b, 35, std::nullopt, 13, true);
    // The key is captured by value, because the loop's reference is gone by the time the button is
    // pressed.
    connect(b, &QPushButton::clicked, this, [this, key] { set_sales_log_filter(key); });
    filter_btns_.insert(key, b);
    quick->addWidget(b);
  }
  first_row_->addWidget(quick_group_);
  // The group has to be in the first row already: the bar remembers its index there when it moves
  // it down and puts it back at that index.
  controls_->set_overflow_group(quick_group_);
  add(first_row_, product_entry_, 5, 5, 1);
  add(first_row_, customer_entry_, 5, 5, 1);
  return wrap;
}

QWidget* SalesLogView::build_table() {
  auto* wrap = new QWidget(this);
  auto* wrap_row = new QHBoxLayout(wrap);
  wrap_row->setContentsMargins(20, 10, 20, 20);
  auto* card = new QFrame(wrap);
  card->setObjectName(QStringLiteral("sales_log_table_card"));
  ui_style::style_panel(card, crm_style::kCard, 15, ui_style::kCardBorder, 1);
  wrap_row->addWidget(card);
  auto* inside = new QVBoxLayout(card);
  inside->setContentsMargins(10, 10, 10, 5);
  table_ = new CrmTable(card, customers::sales_log_column_defs(), is_ltr_, 55, 3, QSize(70, 30));
  table_->set_cell_font(QStringLiteral("user"), {10, false});
  table_->set_cell_font(QStringLiteral("customer"), {13, true});
  table_->set_red_column(QStringLiteral("remaining"));
  // The table is given the address of the vector, not of its rows, so records_ may regrow or be
  // replaced while the table keeps reading it. The two functions make a cell's text and its red
  // mark from a record.
  table_->set_records(&records_, &customers::sales_log_cell, &customers::remaining_is_red);
  table_->set_delta(customers::load_font_delta(customers::kSalesLogFontDeltaKey));
  connect(table_, &CrmTable::action_clicked, this, [this](qint64 id, CrmTable::Action which) {
    if (which == CrmTable::Action::edit) {
      emit edit_requested(id);
    } else {
      emit details_requested(id);
    }
  });
  // The bar's value is compared with a height in pixels. With rows 50 high and a maximum of 5000,
  // the next batch is asked for from 4000 on. Each further move in that zone calls again, and the
  // checks at the top of fetch_more turn away the surplus.
  connect(table_->body()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    const QScrollBar* bar = table_->body()->verticalScrollBar();
    if (value >= bar->maximum() - kPrefetchRows * table_->row_height()) fetch_more();
  });
  inside->addWidget(table_, 1);
  return wrap;
}

// The press is passed on after the calendar is opened, so the entry still takes the click itself
// and a date can also be typed.
bool SalesLogView::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == from_ent_ || watched == to_ent_) && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    new CalendarPopup(page_, static_cast<QLineEdit*>(watched));
  }
  return QWidget::eventFilter(watched, event);
}

void SalesLogView::set_scale(double scale) { table_->set_scale(scale); }

bool SalesLogView::quick_periods_on_second_row() const { return controls_->on_second_row(); }

// The dates are worked out from today's date when the key is applied and then stand as plain text
// in the entries. "crm_filter_all" empties both, which leaves the query without a date bound.
void SalesLogView::_apply_sales_log_quick_filter(const QString& key) {
  quick_period_ = key;
  const customers::Period p = customers::sales_log_period(key, clock::now().date());
  from_ent_->setText(p.from);
  to_ent_->setText(p.to);
  for (auto it = filter_btns_.cbegin(); it != filter_btns_.cend(); ++it) {
    const bool active = it.key() == key;
    ui_style::style_button(it.value(), active ? ColorPair("#720eec") : crm_style::kNeutral,
                           active ? ColorPair("#6609c2") : ColorPair("#d0d0d0", "#3b3b3b"),
                           active ? ColorPair("white") : crm_style::kNeutralText, 8);
  }
}

// The entries must hold the new dates before the load, since load_sales_log reads the period from
// them and not from the key.
void SalesLogView::set_sales_log_filter(const QString& key) {
  _apply_sales_log_quick_filter(key);
  emit quick_period_chosen(key);
  load_sales_log();
}

void SalesLogView::adjust_font(int step) {
  // Steps from the table's present delta, not the stored one, so steps still add up on screen
  // after a failed write. The reload starts from the first batch, so batches fetched by scrolling
  // are dropped.
  table_->set_delta(
      customers::step_font_delta(customers::kSalesLogFontDeltaKey, table_->delta(), step));
  load_sales_log();
}

void SalesLogView::load_sales_log() {
  // The order is that of the struct's fields: customer, product, from, to. All four are QString,
  // so a swap would still compile. With only one date filled in, the query sets no date bound.
  filter_ = {customer_entry_->text(), product_entry_->text(), from_ent_->text(), to_ent_->text()};
  // Until the first batch arrives, these three keep a scroll from fetching with the old cursor
  // under the new filter. The rows already shown stay until then.
  cursor_.reset();
  more_ = false;
  fetching_ = true;
  const customers::SalesLogFilter filter = filter_;
  loads_.start<std::vector<customers::SalesLogRow>>(
      this, "Error in CRM load_sales_log: ",
      [filter] {
        auto conn = connect_db();
        return customers::load_sales_log_rows(conn, filter, std::nullopt, kBatchSize);
      },
      [this](std::vector<customers::SalesLogRow>&& rows) { show_batch(std::move(rows), true); },
      [this](const QString& error) { load_failed(error); });
}

void SalesLogView::fetch_more() {
  // Nothing is fetched after a short batch, while another batch is under way, or before a first
  // batch has set the cursor.
  if (!more_ || fetching_ || !cursor_) return;
  fetching_ = true;
  // Taken from filter_ and not from the entries: text changed there since the last load must not
  // mix other sales into the list.
  const customers::SalesLogFilter filter = filter_;
  const customers::SalesLogCursor after = *cursor_;
  loads_.start<std::vector<customers::SalesLogRow>>(
      this, "Error in CRM load_sales_log: ",
      [filter, after] {
        auto conn = connect_db();
        return customers::load_sales_log_rows(conn, filter, after, kBatchSize);
      },
      [this](std::vector<customers::SalesLogRow>&& rows) { show_batch(std::move(rows), false); },
      [this](const QString& error) { load_failed(error); });
}

void SalesLogView::append_batch(CrmTable& table, std::vector<customers::SalesLogRow>& records,
                                std::vector<customers::SalesLogRow>&& rows) {
  // Noted before the records change, so that the loop below adds table rows for the new records
  // only.
  const size_t first = records.size();
  // The first batch is taken over whole; later ones are moved in without regrowing row by row.
  if (records.empty()) {
    records = std::move(rows);
  } else {
    const size_t need = first + rows.size();
    // Reserving just what is needed would move every record again at each batch, so the capacity
    // at least doubles. With batches of 500, a capacity of 500 grows to 1000, then to 2000 at the
    // third batch, and the fourth fits without a move.
    if (need > records.capacity()) records.reserve(std::max(need, 2 * records.capacity()));
    records.insert(records.end(), std::make_move_iterator(rows.begin()),
                   std::make_move_iterator(rows.end()));
  }
  table.reserve_rows(static_cast<int>(records.size() - first));
  for (size_t i = first; i < records.size(); ++i) {
    // The table row keeps the record's position, so the records have to be in place first and
    // their order must not change while the rows stand.
    table.add_row(records[i].id, static_cast<int>(i));
  }
}

void SalesLogView::load_failed(const QString& error) {
  // The rows shown stay; the next search or scroll tries again.
  fetching_ = false;
  show_error(window(), _(QStringLiteral("error")),
             _(QStringLiteral("crm_sales_log_load_failed"), {error}));
}

void SalesLogView::show_batch(std::vector<customers::SalesLogRow>&& rows, bool first) {
  fetching_ = false;
  if (first) {
    // Rows go before the records they point to. Should clearing move the scroll bar, fetch_more
    // still does nothing, because load_sales_log left more_ false and the cursor empty.
    table_->clear_rows();
    records_.clear();
  }
  // Counted before the move, after which rows can no longer be relied on for its size.
  const size_t count = rows.size();
  append_batch(*table_, records_, std::move(rows));
  // A full batch is taken to mean that more may follow. With batches of 200 and exactly 400
  // matches, a third fetch returns nothing and sets more_ to false.
  more_ = static_cast<int>(count) == kBatchSize;
  // The last record is the oldest shown, and the next batch continues behind its date and id. The
  // check matters for an empty first batch, where records_ has no last element.
  if (count > 0) cursor_ = customers::SalesLogCursor{records_.back().date, records_.back().id};
  emit rows_shown(static_cast<int>(count), first);
}

}  // namespace pos
