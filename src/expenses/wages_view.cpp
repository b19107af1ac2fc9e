/*
 * Builds the salaried-staff tab and fills its table from the database. The search box, the date
 * filter and the callbacks of the add and details dialogs lead to load_wage_employees, which reads
 * the search text and date range from the widgets and rebuilds both the rows and the search
 * choices. A row carries the employee id as its row id, and a click in the manage column turns it
 * back into a number to open that employee's details. Callbacks that may run later hold a QPointer
 * to the view, so they do nothing once it is destroyed.
 */
#include "expenses/wages_view.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/format.h"
#include "core/translator.h"
#include "expenses/date_filter_row.h"
#include "expenses/logic/wage_store.h"
#include "expenses/wage_dialogs.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/option_menu.h"
#include "ui/widget_style.h"

namespace pos::expenses {

// Only builds and connects widgets; the table has no rows until load_wage_employees is called.
WagesView::WagesView(QWidget* parent, bool is_ltr, const QString& user_name,
                     const ComponentScaling& scale)
    : QWidget(parent), is_ltr_(is_ltr), user_name_(user_name) {
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  auto* tool_bar = new QHBoxLayout;
  tool_bar->setContentsMargins(20, 10, 20, 10);
  tool_bar->setSpacing(0);
  add_employee_btn_ =
      new QPushButton(ui::caption(_(QStringLiteral("wages_add_employee_btn"))), this);
  add_employee_btn_->setObjectName(QStringLiteral("add_employee_btn"));
  add_employee_btn_->setFont(cairo_font(12, true));
  // The width is measured with the current font, so setFont has to come first. A caption 100 px
  // wide gives a minimum of 130.
  add_employee_btn_->setMinimumWidth(
      add_employee_btn_->fontMetrics().horizontalAdvance(add_employee_btn_->text()) + 30);
  ui_style::style_button(add_employee_btn_, ColorPair("#2ecc71"), ColorPair("#27ae60"));
  ui_style::hold_height(add_employee_btn_, 35);
  // The scaling hooks are optional: an unset one is skipped and the sizes given above stay.
  if (scale.widget) scale.widget(add_employee_btn_, 35, std::nullopt, 12, true);

  refresh_employees_btn_ =
      new QPushButton(ui::caption(ic(QStringLiteral("🔄 ") + _(QStringLiteral("refresh")))), this);
  refresh_employees_btn_->setObjectName(QStringLiteral("refresh_employees_btn"));
  refresh_employees_btn_->setFont(cairo_font(12, true));
  refresh_employees_btn_->setMinimumWidth(120);
  ui_style::style_button(refresh_employees_btn_, ColorPair("#3498db"), ColorPair("#2980b9"));
  ui_style::hold_height(refresh_employees_btn_, 35);
  if (scale.widget) scale.widget(refresh_employees_btn_, 35, std::nullopt, 12, true);

  employee_search_combo_ = new QComboBox(this);
  employee_search_combo_->setObjectName(QStringLiteral("employee_search_combo"));
  employee_search_combo_->setEditable(true);
  // Without this, pressing Enter would add the typed text to the list as a new choice.
  employee_search_combo_->setInsertPolicy(QComboBox::NoInsert);
  employee_search_combo_->setFont(cairo_font(13));
  employee_search_combo_->setFixedWidth(220);
  ui_style::hold_height(employee_search_combo_, 35);
  add_choices(employee_search_combo_, translated_choices({QStringLiteral("all")}));
  choose_key(employee_search_combo_, QStringLiteral("all"));
  apply_text_direction(employee_search_combo_);
  if (scale.widget) scale.widget(employee_search_combo_, 35, 220, 13, false);

  // Add button and search from the start side, 10 px left of the search in both directions.
  if (is_ltr_) {
    tool_bar->addWidget(add_employee_btn_);
    tool_bar->addSpacing(10);
    tool_bar->addWidget(employee_search_combo_);
    tool_bar->addStretch(1);
    tool_bar->addWidget(refresh_employees_btn_);
  } else {
    tool_bar->addWidget(refresh_employees_btn_);
    tool_bar->addStretch(1);
    tool_bar->addSpacing(10);
    tool_bar->addWidget(employee_search_combo_);
    tool_bar->addWidget(add_employee_btn_);
  }
  col->addLayout(tool_bar);
  connect(add_employee_btn_, &QPushButton::clicked, this, &WagesView::add_employee_window);
  connect(refresh_employees_btn_, &QPushButton::clicked, this,
          &WagesView::manual_refresh_wage_employees);
  // activated and textEdited come from user action only, so the clearing and refilling done by
  // load_wage_employees does not call it again.
  connect(employee_search_combo_, &QComboBox::activated, this,
          [this](int) { load_wage_employees(); });
  connect(employee_search_combo_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString&) { load_wage_employees(); });

  auto* table_panel = new QFrame(this);
  table_panel->setObjectName(QStringLiteral("wages_table_panel"));
  ui_style::style_panel(table_panel, ColorPair("white", "#242424"), 15);
  auto* panel_col = new QVBoxLayout(table_panel);
  panel_col->setContentsMargins(0, 0, 0, 0);
  panel_col->setSpacing(0);
  filter_ = new DateFilterRow(table_panel, is_ltr_, scale);
  panel_col->addWidget(filter_);
  connect(filter_, &DateFilterRow::changed, this, &WagesView::load_wage_employees);

  TableOptions options;
  options.row_height = 40;
  options.font_size = 12;
  options.header_font_size = 13;
  options.selectable = true;
  options.select_color = ColorPair(kAccentColor);
  // One column order in every language, the manage button at the right edge.
  const QStringList columns = {"name",  "phone",   "salary",  "remaining_salary",
                               "month", "percent", "balance", "manage"};
  wage_tree_ = new CustomTreeTable(table_panel, columns, options);
  wage_tree_->setObjectName(QStringLiteral("wage_tree"));
  // Headings are matched to columns by id, so each id here must also be in `columns`. The widths
  // add up to 870 px.
  const struct {
    const char* col;
    const char* key;
    int width;
  } headings[] = {{"name", "wages_col_name", 160},
                  {"phone", "wages_col_phone", 110},
                  {"salary", "wages_col_monthly_salary", 110},
                  {"remaining_salary", "wages_col_remaining_salary", 110},
                  {"month", "wages_col_month", 90},
                  {"percent", "wages_col_payment_percent", 90},
                  {"balance", "wages_col_balance", 110},
                  {"manage", "wages_col_manage", 90}};
  for (const auto& h : headings) {
    wage_tree_->heading(QString::fromLatin1(h.col), _(QString::fromLatin1(h.key)));
    wage_tree_->column(QString::fromLatin1(h.col), h.width, QStringLiteral("center"));
  }
  wage_tree_->set_column_button(QStringLiteral("manage"));
  // load_wage_employees puts this tag on the rows whose full_paid is set; both places must use the
  // same name.
  wage_tree_->tag_configure(QStringLiteral("full_paid"), ui_style::paid_row_tag());
  wage_tree_->bind_column_click(QStringLiteral("manage"),
                                [this](const QString& row_id, const TableEvent&) {
                                  open_employee_details(row_id.toLongLong());
                                  return true;
                                });
  auto* tree_box = new QHBoxLayout;
  tree_box->setContentsMargins(20, 20, 20, 20);
  tree_box->addWidget(wage_tree_);
  panel_col->addLayout(tree_box, 1);
  if (scale.table) scale.table(wage_tree_);

  auto* panel_box = new QHBoxLayout;
  panel_box->setContentsMargins(20, 0, 20, 20);
  panel_box->addWidget(table_panel);
  col->addLayout(panel_box, 1);
}

// details_ is a QPointer and turns null by itself when the window is destroyed, so callers must
// test the result.
WageEmployeeDetails* WagesView::open_details() const { return details_; }

// The old rows go before the database is opened: if connect_db throws, the table stays empty. If
// only the reading of the names throws, the new rows stay beside the old search choices.
void WagesView::load_wage_employees() {
  for (const QString& id : wage_tree_->get_children()) wage_tree_->delete_item(id);
  // Taken from the clock and not from the filter, so each row shows the current month whatever
  // date range is chosen.
  const QString month = clock::now().toString(QStringLiteral("yyyy-MM"));
  // Read before the refill below, because clear() also wipes the text in the edit field.
  const QString typed = employee_search_combo_->currentText();
  // The "all" choice lists everyone; any other text is part of a name.
  const bool all = chosen_key(employee_search_combo_) == QLatin1String("all");
  try {
    auto conn = connect_db();
    // The namespace prefix is needed, since the member function of the same name hides the free
    // one. For the "all" choice an empty name is passed; otherwise the translated word for "all"
    // would be searched for as a name.
    for (const WageListRow& row :
         expenses::load_wage_employees(conn, {filter_->range(), all ? QString() : typed})) {
      // The cells must follow the order of `columns` in the constructor, ending with the button
      // caption. Employee 17 gets the row id "17", which the manage click converts back to 17.
      wage_tree_->insert({row.name, row.phone.isEmpty() ? QStringLiteral("-") : row.phone,
                          format_amount(row.salary), format_amount(row.remaining), month,
                          percent_text(row.percent), format_amount(row.balance),
                          _(QStringLiteral("wages_manage_btn"))},
                         row.full_paid ? QStringList{QStringLiteral("full_paid")} : QStringList{},
                         QString::number(row.id));
    }
    const QStringList names = active_wage_employee_names(conn);
    // New choices never change what the user is typing.
    const QSignalBlocker block(employee_search_combo_);
    employee_search_combo_->clear();
    add_choices(employee_search_combo_, translated_choices({QStringLiteral("all")}));
    employee_search_combo_->addItems(names);
    // With "ahm" typed, `all` is false, so choose_key is not called and "ahm" is put back. The
    // text is also restored if the "all" choice cannot be selected again.
    if (!all || !choose_key(employee_search_combo_, QStringLiteral("all")))
      employee_search_combo_->setEditText(typed);
  } catch (const std::exception& e) {
    // This function runs on each edit of the search text, so a failure goes to stderr and opens no
    // message box that would interrupt typing.
    fprintf(stderr, "Error loading wage employees: %s\n", e.what());
  }
}

// When a sync host takes the request, the reload waits for the callback given to sync_products;
// when there is none, the list is read again at once.
void WagesView::manual_refresh_wage_employees() {
  const QPointer<WagesView> self(this);
  const bool hosted = with_direct_sync_host(this, [self](DirectSyncHost& host) {
    host.sync_products([self] {
      if (self) self->load_wage_employees();
    });
  });
  if (!hosted) load_wage_employees();
}

void WagesView::add_employee_window() {
  const QPointer<WagesView> self(this);
  new AddWageEmployeeDialog(this, is_ltr_, user_name_, [self] {
    if (self) self->load_wage_employees();
  });
}

// Reads the record again by id instead of using the row's text, so the window starts from stored
// values and not from formatted ones.
void WagesView::open_employee_details(qint64 employee_id) {
  std::optional<WageEmployee> employee;
  try {
    auto conn = connect_db();
    employee = load_wage_employee(conn, employee_id);
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    return;
  }
  // No record has this id, for example because it went away after the list was loaded; nothing
  // opens and no message is shown.
  if (!employee) return;
  const QPointer<WagesView> self(this);
  // Replaces the pointer to an earlier details window without closing that window.
  details_ = new WageEmployeeDetails(this, is_ltr_, user_name_, *employee, [self] {
    if (self) self->load_wage_employees();
  });
}

}  // namespace pos::expenses
