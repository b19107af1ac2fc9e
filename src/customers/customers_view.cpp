/*
 * Builds the customers page from three stacked parts and turns its controls into a query on the
 * customer list. Each reload copies the search text, balance choice and two dates into a filter,
 * runs the query through loads_, and refills records_ and the table together when the rows arrive.
 * The quick periods only write the date entries, and the query reads those entries rather than the
 * active mode. A new text size or column choice ends in the same reload. Presses on add, refresh,
 * edit and details leave as signals, so the owner opens those windows.
 */
#include "customers/customers_view.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/db.h"
#include "core/translator.h"
#include "customers/crm_style.h"
#include "customers/customers_columns_dialog.h"
#include "customers/logic/customer_list.h"
#include "customers/logic/periods.h"
#include "customers/overflow_bar.h"
#include "ui/calendar_popup.h"
#include "ui/caption.h"
#include "ui/focus_return.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/option_menu.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

// The order here is the order of the buttons. Each string is also the key in date_btns_ and the
// mode handed to customers_period, so a renamed mode has to change in all of those places.
const char* const kModes[] = {"month", "week", "yesterday", "today", "all"};
// Captions matched to kModes by index: "week" at 1 takes "crm_filter_week" at 1. The loop in
// build_quick_periods runs to the size of kModes, so this array must not be shorter.
const char* const kModeKeys[] = {"crm_filter_month", "crm_filter_week", "crm_filter_yesterday",
                                 "crm_filter_today", "all"};

}  // namespace

// The builders run before the visibility calls because they create add_btn_ and table_. They also
// use is_ltr_ and register_scale_, which the initializer list has set by then.
CustomersView::CustomersView(QWidget* parent, QWidget* page, bool is_ltr,
                             ScaleRegistrar register_scale, Shown shown)
    : QWidget(parent), page_(page), is_ltr_(is_ltr), register_scale_(std::move(register_scale)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(build_controls());
  column->addWidget(build_quick_periods());
  column->addWidget(build_table(), 1);
  add_btn_->setVisible(shown.add);
  table_->set_actions_shown(shown.edit, shown.details);
  // With reload false this writes the dates and marks the button without a query, so the owner
  // calls load_customers() for the first rows.
  set_customers_date_filter(QStringLiteral("all"), false);
}

// Builds the bar in two groups: the main controls go straight into the bar's first row, the small
// tools into a widget of their own that can move down as one block. The returned wrapper only adds
// the outer margins.
QWidget* CustomersView::build_controls() {
  auto* wrap = new QWidget(this);
  auto* wrap_row = new QHBoxLayout(wrap);
  wrap_row->setContentsMargins(20, 10, 20, 10);
  auto* controls = new OverflowBar(wrap, is_ltr_);
  controls->setObjectName(QStringLiteral("customers_controls"));
  ui_style::style_panel(controls, crm_style::kCard, 15, ui_style::kCardBorder, 1);
  wrap_row->addWidget(controls);
  QBoxLayout* row = controls->first_row();
  // Captures row by reference on purpose: once row is pointed at the tools' layout further down,
  // the same gap() spaces that layout instead.
  auto gap = [&row](int px) { row->addSpacing(px); };

  add_btn_ = new QPushButton(ui::caption(_(QStringLiteral("crm_add_customer"))), controls);
  add_btn_->setObjectName(QStringLiteral("crm_add_customer_btn"));
  add_btn_->setFont(cairo_font(kDefaultFontPointSize, true));
  ui_style::style_button(add_btn_, crm_style::kSuccess, QStringLiteral("#27ae60"));
  // Comes before the registration, which reads the button's height() back instead of repeating 35.
  ui_style::hold_height(add_btn_, 35);
  // Its text shrinks with its height, so the line stays whole on the smaller tills.
  register_scale_(add_btn_, add_btn_->height(), std::nullopt, kDefaultFontPointSize, true);
  connect(add_btn_, &QPushButton::clicked, this, &CustomersView::add_requested);
  gap(15);
  row->addWidget(add_btn_);
  gap(15);

  balance_filter_ = new QComboBox(controls);
  add_choices(balance_filter_, customers::balance_filter_choices());
  balance_filter_->setFont(cairo_font(13));
  ui_style::hold_height(balance_filter_, 35);
  balance_filter_->setMinimumWidth(150);
  balance_filter_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  register_scale_(balance_filter_, 35, std::nullopt, 13, false);
  // activated fires when the user picks an item, even the same one again, and not when code
  // changes the index. Code that sets the filter has to call load_customers() itself.
  connect(balance_filter_, &QComboBox::activated, this, [this] { load_customers(); });
  gap(10);
  row->addWidget(balance_filter_);
  gap(10);

  search_entry_ = new QLineEdit(controls);
  search_entry_->setPlaceholderText(_(QStringLiteral("crm_search_placeholder")));
  search_entry_->setFont(cairo_font(13));
  ui_style::hold_height(search_entry_, 35);
  crm_style::fit_placeholder(search_entry_, 200);
  apply_text_direction(search_entry_);
  register_scale_(search_entry_, 35, std::nullopt, 13, false);
  // textEdited fires on the user's edits and not on setText(). Every keystroke starts a load,
  // which works because a newer load replaces the one before it.
  connect(search_entry_, &QLineEdit::textEdited, this, [this] { load_customers(); });
  gap(15);
  row->addWidget(search_entry_, 1);
  gap(15);

  // From-date at the start side, to-date at the end side, in both directions.
  auto* date_frame = new QWidget(controls);
  auto* dates = crm_style::start_row(date_frame, is_ltr_);
  dates->setContentsMargins(0, 0, 0, 0);
  dates->setSpacing(2);
  // Makes one date entry. The event filter lets a left press open the calendar, and no edit signal
  // is connected, so typing a date starts no load either. The fixed width of 110 is repeated in
  // the registration and the two should stay equal.
  auto date_entry = [&](const char* placeholder) {
    auto* e = new QLineEdit(date_frame);
    e->setPlaceholderText(_(QString::fromLatin1(placeholder)));
    e->setFont(cairo_font(13));
    e->setFixedWidth(110);
    ui_style::hold_height(e, 35);
    e->installEventFilter(this);
    register_scale_(e, 35, 110, 13, false);
    return e;
  };
  from_date_ent_ = date_entry("crm_date_from");
  to_date_ent_ = date_entry("crm_date_to");
  dates->addWidget(from_date_ent_);
  dates->addWidget(new QLabel(QStringLiteral("-"), date_frame));
  dates->addWidget(to_date_ent_);
  gap(10);
  row->addWidget(date_frame);
  gap(10);

  // Search, refresh, text size and columns take a second row when one does not fit.
  auto* tools = new QWidget(controls);
  // Keeps hold of the bar's own row, since row moves on to the tools' layout; the finished group
  // is added through first at the end.
  QBoxLayout* first = row;
  row = crm_style::start_row(tools, is_ltr_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto icon_button = [&](const QString& text, const ColorPair& fill, const ColorPair& hover) {
    auto* b = new QPushButton(ui::caption(text), tools);
    b->setFixedWidth(40);
    ui_style::style_button(b, fill, hover, ui_style::kSoftButtonText);
    ui_style::hold_height(b, 35);
    register_scale_(b, 35, 40, std::nullopt, false);
    return b;
  };
  search_btn_ =
      icon_button(ic(QStringLiteral("🔍")), ui_style::kSoftButton, ui_style::kSoftButtonHover);
  connect(search_btn_, &QPushButton::clicked, this, [this] { load_customers(); });
  refresh_cloud_btn_ = icon_button(ic(QStringLiteral("🔄")), "#720eec", "#6609c2");
  refresh_cloud_btn_->setObjectName(QStringLiteral("refresh_cloud_btn"));
  connect(refresh_cloud_btn_, &QPushButton::clicked, this, &CustomersView::refresh_requested);
  for (QPushButton* b : {search_btn_, refresh_cloud_btn_}) {
    gap(5);
    row->addWidget(b);
    gap(5);
  }

  font_dec_btn_ = crm_style::font_step_button(tools, QStringLiteral("A-"));
  font_inc_btn_ = crm_style::font_step_button(tools, QStringLiteral("A+"));
  for (QPushButton* b : {font_dec_btn_, font_inc_btn_}) {
    register_scale_(b, 35, 40, 13, true);
  }
  connect(font_dec_btn_, &QPushButton::clicked, this, [this] { adjust_font(-1); });
  connect(font_inc_btn_, &QPushButton::clicked, this, [this] { adjust_font(+1); });
  gap(5);
  row->addWidget(font_dec_btn_);
  row->addWidget(font_inc_btn_);
  gap(5);

  // Never narrower than its text: the sign after it is drawn from the emoji font, wider in some
  // fallbacks than the row's least width allowed for.
  columns_btn_ = new crm_style::TextWideButton(_(QStringLiteral("pt_columns_btn")), 100, tools);
  columns_btn_->setFont(cairo_font(13));
  ui_style::style_button(columns_btn_, ui_style::kSoftButton, ui_style::kSoftButtonHover,
                         ui_style::kSoftButtonText);
  ui_style::hold_height(columns_btn_, 35);
  register_scale_(columns_btn_, 35, std::nullopt, 13, false);
  connect(columns_btn_, &QPushButton::clicked, this, &CustomersView::open_columns_dialog);
  gap(5);
  row->addWidget(columns_btn_);
  gap(5);
  first->addWidget(tools);
  first->addStretch(1);
  controls->set_overflow_group(tools);
  return wrap;
}

// Fills date_btns_, which set_customers_date_filter walks to recolour the buttons, so this has to
// run before the first call of it. The mode is copied into each click handler because the loop
// variable is gone by the time of a press.
QWidget* CustomersView::build_quick_periods() {
  auto* frame = new QWidget(this);
  auto* row = crm_style::start_row(frame, is_ltr_);
  row->setContentsMargins(20, 0, 20, 10);
  row->setSpacing(5);
  for (size_t i = 0; i < std::size(kModes); ++i) {
    const QString mode = QString::fromLatin1(kModes[i]);
    auto* b = new QPushButton(ui::caption(_(QString::fromLatin1(kModeKeys[i]))), frame);
    b->setFont(cairo_font(12));
    ui_style::hold_height(b, 32);
    b->setMinimumWidth(80);
    register_scale_(b, 32, std::nullopt, 12, false);
    connect(b, &QPushButton::clicked, this, [this, mode] { set_customers_date_filter(mode); });
    date_btns_.insert(mode, b);
    row->addWidget(b);
  }
  row->addStretch(1);
  return frame;
}

QWidget* CustomersView::build_table() {
  auto* wrap = new QWidget(this);
  auto* wrap_row = new QHBoxLayout(wrap);
  wrap_row->setContentsMargins(20, 10, 20, 20);
  auto* card = new QFrame(wrap);
  card->setObjectName(QStringLiteral("customers_table_card"));
  ui_style::style_panel(card, crm_style::kCard, 15, ui_style::kCardBorder, 1);
  wrap_row->addWidget(card);
  auto* inside = new QVBoxLayout(card);
  inside->setContentsMargins(10, 10, 10, 5);
  table_ = new CrmTable(card, customers::customer_column_defs(), is_ltr_, 60, 0, QSize(80, 32));
  table_->set_cell_font(QStringLiteral("name"), {13, true});
  // Short of room, the name gives up its end first (its tool tip shows it whole): the row's
  // buttons and statuses read whole.
  table_->model()->set_gives_way_first(QStringLiteral("name"));
  table_->set_red_column(QStringLiteral("debt"));
  // Hands over the address of records_, so rows are later added by index alone. load_customers
  // therefore refills this same vector and never puts another in its place.
  table_->set_records(&records_, &customers::customer_cell, &customers::debt_is_red);
  table_->set_delta(customers::load_font_delta(customers::kCustomersFontDeltaKey));
  rebuild_header();
  connect(table_, &CrmTable::action_clicked, this, [this](qint64 id, CrmTable::Action which) {
    if (which == CrmTable::Action::edit) {
      emit edit_requested(id);
    } else {
      emit details_requested(id);
    }
  });
  inside->addWidget(table_, 1);
  return wrap;
}

// Fits the search entry again with the same 200 that build_controls uses; keep the two numbers
// equal, or the entry's width would follow another rule after the first rescale.
void CustomersView::set_scale(double scale) {
  table_->set_scale(scale);
  crm_style::fit_placeholder(search_entry_, 200);
}

void CustomersView::rebuild_header() {
  table_->set_visible_defs(customers::visible_customer_columns());
}

// Opens the calendar on a left press in either date entry and then passes the event on, so the
// entry still takes focus and the cursor. The cast to QLineEdit holds because watched has just
// been matched to one of the two entries.
bool CustomersView::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == from_date_ent_ || watched == to_date_ent_) &&
      event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // A picked date is only written into the entry; the list follows on the next search.
    new CalendarPopup(page_, static_cast<QLineEdit*>(watched));
  }
  return QWidget::eventFilter(watched, event);
}

// The entries are written before the reload because load_customers reads the dates from them.
// active_mode_ is set only here, so it names the last quick period applied, whatever is typed into
// the entries afterwards.
void CustomersView::set_customers_date_filter(const QString& mode, bool reload) {
  const customers::Period p = customers::customers_period(mode, clock::now().date());
  from_date_ent_->setText(p.from);
  to_date_ent_->setText(p.to);
  active_mode_ = mode;
  for (auto it = date_btns_.cbegin(); it != date_btns_.cend(); ++it) {
    // With mode "week", that button turns purple and the other four grey. A mode without a button
    // leaves all five grey.
    const bool active = it.key() == mode;
    ui_style::style_button(it.value(), active ? "#8e44ad" : "#7f8c8d",
                           active ? "#9b59b6" : "#95a5a6");
  }
  if (reload) load_customers();
}

// Reads the widgets here, on the calling thread, and gives the job a copy of the filter, so the
// job touches no widget. Surrounding spaces in the search do not count: "  ali " searches for
// "ali".
void CustomersView::load_customers() {
  customers::CustomerFilter filter;
  filter.search = search_entry_->text().trimmed();
  filter.balance = customers::balance_filter_of(chosen_key(balance_filter_));
  filter.from_date = from_date_ent_->text();
  filter.to_date = to_date_ent_->text();
  loads_.start<std::vector<customers::CustomerListRow>>(
      this, "Error in CRM load_customers: ",
      [filter] {
        // Opened inside the job, so the connection is used on the thread that made it and is not
        // shared with the window.
        auto conn = connect_db();
        return customers::load_customer_rows(conn, filter);
      },
      [this](std::vector<customers::CustomerListRow>&& rows) {
        // The old rows go before the records they index. Were the vector replaced first, row 40 of
        // the old list could be asked for while only 10 new records exist.
        table_->clear_rows();
        records_ = std::move(rows);
        table_->reserve_rows(static_cast<int>(records_.size()));
        for (int i = 0; i < static_cast<int>(records_.size()); ++i) {
          table_->add_row(records_[i].id, i);
        }
        // Sent after the table is filled, and for an empty result too, with 0.
        emit rows_shown(static_cast<int>(records_.size()));
      });
}

// Works out the new delta from the table's present one and the step, then loads again so the rows
// are rebuilt with it.
void CustomersView::adjust_font(int step) {
  table_->set_delta(
      customers::step_font_delta(customers::kCustomersFontDeltaKey, table_->delta(), step));
  load_customers();
}

void CustomersView::open_columns_dialog() {
  // The QPointer turns null by itself when the dialog is destroyed, so a second press does nothing
  // while one exists and opens a new one afterwards.
  if (columns_dialog_) return;
  columns_dialog_ = new CustomersColumnsDialog(this);
  // The header comes first, so the reloaded rows are laid out under the new columns.
  connect(columns_dialog_, &CustomersColumnsDialog::saved, this, [this] {
    rebuild_header();
    load_customers();
  });
  // Saved or dismissed, the user goes on with the search.
  connect(columns_dialog_, &QObject::destroyed, search_entry_,
          [entry = search_entry_] { ui::return_focus(entry); });
}

}  // namespace pos
