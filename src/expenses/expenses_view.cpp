/*
 * Shows a form for a new expense beside a filtered list of stored ones with their total, and
 * passes saving and deleting on to the expense store. load_expenses is the one place that fills
 * the table and total: it runs at construction, on refresh, when the filter changes, after a
 * successful save and after a delete, whether that worked or failed. Each table row carries its
 * database id as a tag, which is how delete_selected tells the store what to remove. Connections
 * are opened for one action at a time and not kept in the view.
 */
#include "expenses/expenses_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/colon_label.h"
#include "core/format.h"
#include "core/translator.h"
#include "expenses/date_filter_row.h"
#include "expenses/logic/expense_store.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos::expenses {

namespace {

const ColorPair kPanel("white", "#242424");
const ColorPair kSuccess("#2ecc71");
const ColorPair kDanger("#e74c3c");

// Shared by the form label and the table column so that both name the same currency: "Amount" with
// the symbol "$" gives "Amount ($)". The symbol is read when the view is built, so a later change
// shows only in a new view.
QString amount_heading() {
  return _(QStringLiteral("expenses_amount_label")) + QStringLiteral(" (") + get_currency_symbol() +
         QStringLiteral(")");
}

QLabel* field_label(QWidget* parent, const QString& text, bool is_ltr) {
  auto* l = new QLabel(text, parent);
  l->setFont(cairo_font(13));
  // Physical sides: an Arabic text would otherwise read AlignRight as its trailing (left) side.
  l->setAlignment(Qt::AlignAbsolute | (is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  return l;
}

// The entries and the save button in the size of their labels, growing with them on a larger
// screen; the toolkit's default size would stay small in controls that grow.
constexpr int kEntryFont = 13;
// The list's buttons in the size of the wages list's, for the same reason.
constexpr int kToolFont = 12;

QLineEdit* field_entry(QWidget* parent, const QString& placeholder, bool is_ltr) {
  auto* e = new QLineEdit(parent);
  e->setPlaceholderText(placeholder);
  e->setFont(cairo_font(kEntryFont));
  ui_style::hold_height(e, 40);
  e->setAlignment(Qt::AlignAbsolute | (is_ltr ? Qt::AlignLeft : Qt::AlignRight));
  apply_text_direction(e);
  return e;
}

QFrame* panel(QWidget* parent, const char* name) {
  auto* f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  ui_style::style_panel(f, kPanel, 15);
  return f;
}

// The store's save and delete receive this function instead of an open connection. An error while
// they open one is thrown inside the callers' try blocks and reaches the user as a message.
db::Connection open_connection() { return connect_db(); }

}  // namespace

ExpensesView::ExpensesView(QWidget* parent, bool is_ltr, const QString& user_name,
                           const ComponentScaling& scale)
    : QWidget(parent), is_ltr_(is_ltr), user_name_(user_name) {
  auto* main = new QHBoxLayout(this);
  main->setContentsMargins(20, 10, 20, 10);
  main->setSpacing(0);
  // The entry panel is built first in both directions. Qt's default Tab order follows creation, so
  // the form's fields come before the list's controls even where the panel is placed second.
  QWidget* entry = build_entry_panel(scale);
  QWidget* list = build_list_panel(scale);
  // The entry panel sits on the start side, 10 px from that edge and none towards the list.
  if (is_ltr_) {
    main->addSpacing(10);
    main->addWidget(entry);
    main->addWidget(list, 1);
  } else {
    main->addWidget(list, 1);
    main->addWidget(entry);
    main->addSpacing(10);
  }
  // Must stay last: it uses the table, the filter row and the total label, all of them made by
  // build_list_panel.
  load_expenses();
}

QWidget* ExpensesView::build_entry_panel(const ComponentScaling& scale) {
  input_panel_ = panel(this, "input_panel");
  input_panel_->setFixedWidth(350);
  // The arguments after the widget are height, width, font size and bold. Only the width is given
  // here, as the panel's height is left to the layout. The hook may be unset, hence the test
  // before each call.
  if (scale.widget) scale.widget(input_panel_, std::nullopt, 350, std::nullopt, false);
  auto* col = new QVBoxLayout(input_panel_);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  auto* heading = new QLabel(_(QStringLiteral("expenses_add_new")), input_panel_);
  heading->setObjectName(QStringLiteral("add_new_lbl"));
  heading->setFont(cairo_font(18, true));
  heading->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(heading, kAccentText);
  if (scale.widget) scale.widget(heading, std::nullopt, std::nullopt, 18, true);
  // Spacing in the layout: a label with a style sheet ignores its own margins.
  col->addSpacing(20);
  col->addWidget(heading);
  col->addSpacing(20);

  auto* fields = new QVBoxLayout;
  fields->setContentsMargins(20, 0, 20, 0);
  fields->setSpacing(5);
  // Adds a label and its entry to the column, registers both for scaling and returns the entry, so
  // the order of the three calls below is the order on screen.
  const auto add_field = [&](const QString& label_text, const QString& placeholder) {
    QLabel* label = field_label(input_panel_, label_text, is_ltr_);
    fields->addSpacing(10);
    fields->addWidget(label);
    QLineEdit* e = field_entry(input_panel_, placeholder, is_ltr_);
    fields->addWidget(e);
    if (scale.widget) {
      scale.widget(label, std::nullopt, std::nullopt, 13, false);
      scale.widget(e, 40, std::nullopt, kEntryFont, false);
    }
    return e;
  };
  title_ent_ = add_field(colon_label(_(QStringLiteral("expenses_name_label"))),
                         _(QStringLiteral("expenses_name_placeholder")));
  amount_ent_ = add_field(colon_label(amount_heading()), QStringLiteral("0.00"));
  note_ent_ = add_field(colon_label(_(QStringLiteral("expenses_note_label"))),
                        _(QStringLiteral("expenses_note_placeholder")));
  title_ent_->setObjectName(QStringLiteral("title_ent"));
  amount_ent_->setObjectName(QStringLiteral("amount_ent"));
  note_ent_->setObjectName(QStringLiteral("note_ent"));
  col->addLayout(fields);

  save_btn_ = new QPushButton(ui::caption(_(QStringLiteral("expenses_save_btn"))), input_panel_);
  save_btn_->setObjectName(QStringLiteral("save_btn"));
  save_btn_->setFont(cairo_font(kEntryFont, true));
  ui_style::style_button(save_btn_, kSuccess, ColorPair("#27ae60"));
  ui_style::hold_height(save_btn_, 45);
  if (scale.widget) scale.widget(save_btn_, 45, std::nullopt, kEntryFont, true);
  auto* save_row = new QHBoxLayout;
  save_row->setContentsMargins(20, 30, 20, 30);
  save_row->addWidget(save_btn_);
  col->addLayout(save_row);
  // Takes the spare height, so the form stays at the top of a tall panel.
  col->addStretch(1);
  connect(save_btn_, &QPushButton::clicked, this, &ExpensesView::save_expense);
  return input_panel_;
}

QWidget* ExpensesView::build_list_panel(const ComponentScaling& scale) {
  QFrame* table_panel = panel(this, "table_panel");
  auto* col = new QVBoxLayout(table_panel);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  auto* tool_bar = new QHBoxLayout;
  tool_bar->setContentsMargins(20, 10, 20, 10);
  refresh_btn_ =
      new QPushButton(ui::caption(_(QStringLiteral("expenses_refresh_btn"))), table_panel);
  refresh_btn_->setObjectName(QStringLiteral("refresh_btn"));
  delete_btn_ =
      new QPushButton(ui::caption(_(QStringLiteral("expenses_delete_selected_btn"))), table_panel);
  delete_btn_->setObjectName(QStringLiteral("delete_btn"));
  ui_style::style_button(delete_btn_, kDanger, ColorPair("#c0392b"));
  for (QPushButton* b : {refresh_btn_, delete_btn_}) {
    b->setFont(cairo_font(kToolFont));
    ui_style::hold_height(b, 32);
    // 100 px is the least; a longer text widens the button rather than being cut.
    b->setMinimumWidth(100);
    // Keeps Enter from pressing refresh or delete if the view is placed in a dialog.
    b->setAutoDefault(false);
    if (scale.widget) scale.widget(b, 32, std::nullopt, kToolFont, false);
  }
  // Delete goes on the start side and refresh on the end side, so in Arabic delete is the
  // rightmost.
  if (is_ltr_) {
    tool_bar->addWidget(delete_btn_);
    tool_bar->addStretch(1);
    tool_bar->addWidget(refresh_btn_);
  } else {
    tool_bar->addWidget(refresh_btn_);
    tool_bar->addStretch(1);
    tool_bar->addWidget(delete_btn_);
  }
  col->addLayout(tool_bar);
  connect(refresh_btn_, &QPushButton::clicked, this, &ExpensesView::load_expenses);
  connect(delete_btn_, &QPushButton::clicked, this, &ExpensesView::delete_selected);

  filter_ = new DateFilterRow(table_panel, is_ltr_, scale);
  col->addWidget(filter_);
  // The filter row applied All in its constructor without emitting, and this connection is made
  // afterwards. No load can therefore start before tree_ is created below.
  connect(filter_, &DateFilterRow::changed, this, &ExpensesView::load_expenses);

  // One column order in every language: the expense name is the rightmost column.
  TableOptions options;
  // delete_selected works from the table's selection.
  options.selectable = true;
  options.select_color = ColorPair(kAccentColor);
  // The positions matter beyond the display: load_expenses inserts its values in this order, and
  // delete_selected reads the amount at index 2 and the title at index 3. A changed order has to
  // be carried into both.
  tree_ = new CustomTreeTable(table_panel,
                              {QStringLiteral("date"), QStringLiteral("note"),
                               QStringLiteral("amount"), QStringLiteral("title")},
                              options);
  tree_->setObjectName(QStringLiteral("expenses_tree"));
  tree_->heading(QStringLiteral("title"), _(QStringLiteral("expenses_col_title")));
  tree_->heading(QStringLiteral("amount"), amount_heading());
  tree_->heading(QStringLiteral("note"), _(QStringLiteral("expenses_col_note")));
  tree_->heading(QStringLiteral("date"), _(QStringLiteral("expenses_col_date")));
  tree_->column(QStringLiteral("title"), 140, QStringLiteral("center"));
  tree_->column(QStringLiteral("amount"), 110, QStringLiteral("center"));
  tree_->column(QStringLiteral("note"), 200, QStringLiteral("center"));
  tree_->column(QStringLiteral("date"), 100, QStringLiteral("center"));
  auto* tree_box = new QHBoxLayout;
  tree_box->setContentsMargins(20, 0, 20, 20);
  tree_box->addWidget(tree_);
  col->addLayout(tree_box, 1);
  if (scale.table) scale.table(tree_);

  auto* footer = new QFrame(table_panel);
  footer->setObjectName(QStringLiteral("footer_frame"));
  ui_style::style_panel(footer, ColorPair("#f1f2f6", "#2b2b2b"), 10);
  footer->setFixedHeight(50);
  if (scale.widget) scale.widget(footer, 50, std::nullopt, std::nullopt, false);
  auto* footer_row = new QHBoxLayout(footer);
  footer_row->setContentsMargins(10, 0, 10, 0);
  total_lbl_ = new ArabicLabel(footer);
  total_lbl_->setObjectName(QStringLiteral("total_lbl"));
  total_lbl_->setFont(cairo_font(16, true));
  total_lbl_->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(total_lbl_, kDanger);
  if (scale.widget) scale.widget(total_lbl_, std::nullopt, std::nullopt, 16, true);
  footer_row->addWidget(total_lbl_);
  auto* footer_box = new QHBoxLayout;
  footer_box->setContentsMargins(20, 10, 20, 10);
  footer_box->addWidget(footer);
  col->addLayout(footer_box);
  // Gives the label a text before the first load replaces it.
  show_total(0);
  return table_panel;
}

// Returning the label as a QLabel needs the full definition of ArabicLabel, which is included
// here.
QLabel* ExpensesView::total_label() const { return total_lbl_; }

void ExpensesView::show_total(double total) {
  total_lbl_->configure(
      colon_line(_(QStringLiteral("expenses_total_label")), format_currency(total)));
}

void ExpensesView::load_expenses() {
  for (const QString& id : tree_->get_children()) tree_->delete_item(id);
  // Filled only when the read returns. If it throws, the table has already been emptied above and
  // list is still as created here, so no rows are inserted and the total shown is that of a fresh
  // ExpenseList.
  ExpenseList list;
  try {
    auto conn = connect_db();
    // The namespace is needed: inside the class the plain name finds the member function, which
    // takes no arguments. The same goes for save_expense below.
    list = expenses::load_expenses(conn, filter_->range());
  } catch (const std::exception& e) {
    // The list stays as far as it was read, as a failed read of a list always has.
    fprintf(stderr, "Error loading expenses: %s\n", e.what());
  }
  // The values follow the column order given to the table. The id goes in as the only tag, as
  // text, and is not shown in any column.
  for (const ExpenseRow& row : list.rows)
    tree_->insert({row.date, row.note, format_amount(row.amount), row.title},
                  {QString::number(row.id)});
  show_total(list.total);
}

// The texts go to the store as typed, and the outcome comes back in two ways: a refusal in the
// result for input it does not accept, an exception for a failure. Either way the method returns
// before the form is cleared, so the user can correct the entries and press save again.
void ExpensesView::save_expense() {
  const ExpenseInput input{title_ent_->text(), amount_ent_->text(), note_ent_->text(), user_name_};
  SaveExpenseResult result;
  try {
    result = expenses::save_expense(open_connection, input);
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("expenses_save_error"), {QString::fromUtf8(e.what())}));
    return;
  }
  if (result.refusal == ExpenseRefusal::FillRequired) {
    show_warning(window(), _(QStringLiteral("warning")),
                 _(QStringLiteral("expenses_fill_required")));
    return;
  }
  if (result.refusal == ExpenseRefusal::InvalidAmount) {
    show_error(window(), _(QStringLiteral("error")), _(QStringLiteral("expenses_invalid_amount")));
    return;
  }
  // Stored: the form is emptied and the list shows the new row before anything else can fail.
  title_ent_->clear();
  amount_ent_->clear();
  note_ent_->clear();
  // The filter stays as it is, so a new row whose date lies outside the current range is stored
  // but not listed.
  load_expenses();
  request_expense_push(this);
  show_info(window(), _(QStringLiteral("success")), _(QStringLiteral("expenses_saved_success")));
  // Done after the message, so that the next expense can be typed straight away.
  title_ent_->setFocus();
}

void ExpensesView::delete_selected() {
  // Taken before the question is asked, so the rows deleted are those that were selected when the
  // button was pressed.
  const QStringList selection = tree_->selection();
  if (selection.isEmpty()) {
    show_warning(window(), _(QStringLiteral("warning")),
                 _(QStringLiteral("expenses_select_to_delete")));
    return;
  }
  // Nothing has been changed up to here; answering no leaves the list and its selection alone.
  if (!ask_yes_no(window(), _(QStringLiteral("confirm")),
                  _(QStringLiteral("expenses_confirm_delete"))))
    return;
  std::vector<ExpenseToDelete> rows;
  for (const QString& id : selection) {
    const RowItem item = tree_->item(id);
    // A row without a tag has no id to delete by, and at(3) below needs at least four values.
    if (item.tags.isEmpty() || item.values.size() < 4) continue;
    // A row tagged "17" with the title "Rent" becomes 17, "Rent" and its amount as the formatted
    // text in the table, not as a number. The id must remain the first tag if rows are ever given
    // more.
    rows.push_back({item.tags.first().toLongLong(), item.values.at(3).toString(),
                    item.values.at(2).toString()});
  }
  try {
    delete_expenses(open_connection, rows, user_name_);
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("expenses_delete_error"), {QString::fromUtf8(e.what())}));
    // Reloaded after a failure as well, so the list shows what the database holds now and not what
    // it held before the attempt.
    load_expenses();
    return;
  }
  // Reached only when delete_expenses returned without an exception.
  nudge_direct_sync(this);
  load_expenses();
}

}  // namespace pos::expenses
