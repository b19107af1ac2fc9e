/*
 * Three modal windows for salaried staff: one adds an employee, one shows and edits an employee
 * with balance and history, and one takes the amount of a due or payment. Each button collects the
 * raw texts and hands them to a wage_store function, which trims, checks and writes them. Once
 * that write is committed, the upload is requested through the DirectSyncHost and the callback
 * given by the opener runs. The callbacks form a chain: the amount window refreshes the details
 * window, which in turn reloads the list behind it.
 */
#include "expenses/wage_dialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/colon_label.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/form_rows.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/widget_style.h"

namespace pos::expenses {

namespace {

const ColorPair kSuccess("#2ecc71");
const ColorPair kDanger("#e74c3c");
const ColorPair kPrimary(kAccentColor);

// Passed to the store functions as their ConnectionFactory, so each write opens its own
// connection, and does so only after its input checks.
db::Connection open_connection() { return connect_db(); }

QPushButton* action_button(QWidget* parent, const QString& text, const ColorPair& fill,
                           const ColorPair& hover, int height) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setFont(cairo_font(0, true));
  ui_style::style_button(b, fill, hover);
  ui_style::hold_height(b, height);
  return b;
}

QString error_text(const std::exception& e) {
  return _(QStringLiteral("expenses_save_error"), {QString::fromUtf8(e.what())});
}

void show_wage_refusal(QWidget* owner, WageRefusal refusal) {
  // A missing name or a bad salary is shown as a warning, a bad amount as an error. The amount
  // case comes from record_wage_transaction, the other two from adding and updating an employee.
  switch (refusal) {
    case WageRefusal::NameRequired:
      show_warning(owner, _(QStringLiteral("warning")), _(QStringLiteral("wages_name_required")));
      break;
    case WageRefusal::InvalidSalary:
      show_warning(owner, _(QStringLiteral("warning")), _(QStringLiteral("wages_invalid_salary")));
      break;
    case WageRefusal::InvalidAmount:
      show_error(owner, _(QStringLiteral("error")), _(QStringLiteral("wages_invalid_amount")));
      break;
  }
}

// Runs one store write; a database error or a refusal is shown over the dialog. True when the
// write was committed.
bool committed(QWidget* owner, const std::function<std::optional<WageRefusal>()>& write) {
  std::optional<WageRefusal> refusal;
  try {
    // A refusal comes back as a value, and a failure as an exception, WageEmployeeGone included.
    // Both end in false, on which the callers return without closing, so the typed text stays for
    // another try.
    refusal = write();
  } catch (const std::exception& e) {
    show_error(owner, _(QStringLiteral("error")), error_text(e));
    return false;
  }
  if (refusal) {
    show_wage_refusal(owner, *refusal);
    return false;
  }
  return true;
}

// After a commit the dialog goes first, so a second press cannot store the change twice; then
// the upload request and the list behind it.
void close_after_commit(ModalWindow* dialog, const std::function<void(DirectSyncHost&)>& push,
                        const ListReload& reload) {
  // The owner and the callback are copied before closing, because reload refers to a member of the
  // dialog. From close_modal on, nothing here may depend on the dialog still existing.
  QWidget* owner = dialog->parentWidget();
  const ListReload after = reload;
  dialog->close_modal();
  // An empty push means that there is nothing to send, as when the removed employee has no remote
  // id.
  if (push) with_direct_sync_host(owner, push);
  if (after) after();
}

// A labelled column of a form: the label on the start side above a full-width entry.
QLineEdit* stacked_entry(QWidget* parent, QVBoxLayout* col, const QString& label, bool is_ltr) {
  auto* l = new QLabel(label, parent);
  l->setFont(cairo_font(13));
  // AlignAbsolute stops Qt from mirroring left and right in a right-to-left widget. Without it the
  // side picked by is_ltr could be flipped a second time.
  l->setAlignment((is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter);
  col->addSpacing(10);
  col->addWidget(l);
  auto* e = new QLineEdit(parent);
  e->setFont(cairo_font(0));
  ui_style::hold_height(e, 38);
  apply_text_direction(e);
  e->setAlignment((is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute);
  col->addWidget(e);
  return e;
}

CustomTreeTable* small_table(QWidget* parent, const QStringList& columns) {
  TableOptions options;
  options.row_height = 32;
  options.font_size = 11;
  options.header_font_size = 12;
  return new CustomTreeTable(parent, columns, options);
}

// Returns the frame for the caller's layout and passes the table inside it back through the
// pointer. The table is a child of the frame, so Qt deletes it along with the frame.
QFrame* table_box(QWidget* parent, int height, CustomTreeTable** table,
                  const QStringList& columns) {
  auto* box = new QFrame(parent);
  box->setObjectName(QStringLiteral("table_box"));
  ui_style::style_panel(box, ColorPair("white", "#242424"), 10);
  box->setFixedHeight(height);
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(10, 10, 10, 10);
  *table = small_table(box, columns);
  l->addWidget(*table);
  return box;
}

QLabel* section_title(QWidget* parent, const QString& text, bool is_ltr) {
  auto* l = new QLabel(text, parent);
  l->setFont(cairo_font(15, true));
  l->setAlignment((is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter);
  return l;
}

}  // namespace

AddWageEmployeeDialog::AddWageEmployeeDialog(QWidget* parent, bool is_ltr, const QString& user_name,
                                             ListReload on_saved)
    : ModalWindow(parent, _(QStringLiteral("wages_add_employee_title")), 460, 480),
      user_name_(user_name),
      on_saved_(std::move(on_saved)) {
  // The base window can already be closing when its constructor returns; no form is built then.
  if (is_closing()) return;
  // The form scrolls on a short window; the save button always shows below it.
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget(scroll);
  body->setAttribute(Qt::WA_TranslucentBackground);
  scroll->viewport()->setAutoFillBackground(false);
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(20, 10, 20, 10);
  col->setSpacing(0);
  // Collects the rows as they are made, so that align_label_widths can compare all labels at once.
  // The field lambda returns the entry pointer itself, which stays valid when the vector grows and
  // moves its elements.
  std::vector<LabelledEntry> lines;
  const auto field = [&](const char* key, const QString& placeholder = {}) {
    lines.push_back(make_labelled_entry(body, _(QString::fromLatin1(key)), placeholder, is_ltr));
    col->addWidget(lines.back().row);
    return lines.back().entry;
  };
  name_ = field("wages_name_label");
  phone_ = field("wages_phone_label");
  email_ = field("wages_email_label");
  salary_ = field("wages_monthly_salary_label", QStringLiteral("0.00"));
  notes_ = field("wages_notes_label");
  align_label_widths(lines);
  col->addStretch(1);
  set_transparent_scroll_body(scroll, body);
  // The scroll area takes all the spare height. The button row is added to the outer layout after
  // it, so it does not scroll with the form.
  content_layout()->addWidget(scroll, 1);

  save_btn_ = action_button(this, _(QStringLiteral("save")), kSuccess, ColorPair("#27ae60"), 42);
  save_btn_->setObjectName(QStringLiteral("save_btn"));
  auto* row = new QHBoxLayout;
  row->setContentsMargins(20, 20, 20, 20);
  row->addWidget(save_btn_);
  content_layout()->addLayout(row);
  connect(save_btn_, &QPushButton::clicked, this, &AddWageEmployeeDialog::save);
}

void AddWageEmployeeDialog::save() {
  // The texts go over as typed; add_wage_employee trims them and reads the salary, where an empty
  // field counts as 0.
  const WageEmployeeInput input{name_->text(),   phone_->text(), email_->text(),
                                salary_->text(), notes_->text(), user_name_};
  if (!committed(dialog_win(), [&] { return add_wage_employee(open_connection, input).refusal; }))
    return;
  close_after_commit(
      this, [](DirectSyncHost& h) { h.push_pending_wage_employees(); }, on_saved_);
}

// The employee passed in fills the editable fields, while the balance and both tables are read
// from the database by the refresh at the end. That split lets the refresh run again after each
// transaction without overwriting edits the user has not saved.
WageEmployeeDetails::WageEmployeeDetails(QWidget* parent, bool is_ltr, const QString& user_name,
                                         const WageEmployee& employee, ListReload on_changed)
    : ModalWindow(parent, employee.name, 650, 700),
      is_ltr_(is_ltr),
      user_name_(user_name),
      emp_id_(employee.id),
      salary_(employee.monthly_salary),
      on_changed_(std::move(on_changed)) {
  if (is_closing()) return;
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget(scroll);
  body->setAttribute(Qt::WA_TranslucentBackground);
  scroll->viewport()->setAutoFillBackground(false);
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(20, 5, 20, 10);
  col->setSpacing(0);

  auto* card = new QFrame(body);
  card->setObjectName(QStringLiteral("info_card"));
  ui_style::style_panel(card, ColorPair("#f8f9fa", "#1a1a1a"), 12);
  auto* card_col = new QVBoxLayout(card);
  card_col->setContentsMargins(0, 0, 0, 12);
  const LabelledEntryLook look{110, 36, 15, 6};
  std::vector<LabelledEntry> lines;
  const auto info_field = [&](const char* key, const QString& value) {
    lines.push_back(make_labelled_entry(card, _(QString::fromLatin1(key)), {}, is_ltr_, look));
    lines.back().entry->setText(value);
    card_col->addWidget(lines.back().row);
    return lines.back().entry;
  };
  name_ent_ = info_field("wages_name_label", employee.name);
  phone_ent_ = info_field("wages_phone_label", employee.phone);
  email_ent_ = info_field("wages_email_label", employee.email);
  // On saving, this text goes back through parse_salary, so it has to be in a form that
  // parse_salary accepts; otherwise an untouched salary would be refused.
  salary_ent_ =
      info_field("wages_monthly_salary_label", format_amount_plain(employee.monthly_salary));
  notes_ent_ = info_field("wages_notes_label", employee.notes);
  align_label_widths(lines);
  save_btn_ = action_button(card, _(QStringLiteral("save")), kPrimary, ColorPair("#5f0dc7"), 34);
  save_btn_->setMinimumWidth(140);
  card_col->addWidget(save_btn_, 0, Qt::AlignHCenter);
  col->addWidget(card);
  col->addSpacing(15);
  connect(save_btn_, &QPushButton::clicked, this, &WageEmployeeDetails::save_employee_info);

  balance_lbl_ = new ArabicLabel(body);
  balance_lbl_->setObjectName(QStringLiteral("balance_lbl"));
  balance_lbl_->setFont(cairo_font(17, true));
  balance_lbl_->setAlignment(Qt::AlignCenter);
  col->addSpacing(10);
  col->addWidget(balance_lbl_);
  col->addSpacing(10);

  auto* actions = new QHBoxLayout;
  due_btn_ = action_button(body, _(QStringLiteral("wages_add_due_btn")), kDanger,
                           ColorPair("#c0392b"), 38);
  payment_btn_ = action_button(body, _(QStringLiteral("wages_record_payment_btn")), kSuccess,
                               ColorPair("#27ae60"), 38);
  // A caption 100 pixels wide needs 124 and gets the minimum of 150, while one of 140 gets 164, so
  // longer translations are not cut off.
  for (QPushButton* b : {due_btn_, payment_btn_})
    b->setMinimumWidth(std::max(150, b->fontMetrics().horizontalAdvance(b->text()) + 24));
  // The stretches on both sides keep the pair centred; the branches differ only in which button is
  // added first.
  actions->addStretch(1);
  if (is_ltr_) {
    actions->addWidget(due_btn_);
    actions->addSpacing(10);
    actions->addWidget(payment_btn_);
  } else {
    actions->addWidget(payment_btn_);
    actions->addSpacing(10);
    actions->addWidget(due_btn_);
  }
  actions->addStretch(1);
  col->addLayout(actions);
  col->addSpacing(15);
  connect(due_btn_, &QPushButton::clicked, this,
          [this] { record_transaction(WageTransactionType::Due); });
  connect(payment_btn_, &QPushButton::clicked, this,
          [this] { record_transaction(WageTransactionType::Payment); });

  col->addSpacing(10);
  col->addWidget(section_title(body, _(QStringLiteral("wages_monthly_payment_title")), is_ltr_));
  col->addSpacing(5);
  // The call sets monthly_tree_, so the headings, columns and tag can be set up only after it.
  col->addWidget(table_box(body, 160, &monthly_tree_, {"month", "percent"}));
  monthly_tree_->heading(QStringLiteral("month"), _(QStringLiteral("wages_col_month")));
  monthly_tree_->heading(QStringLiteral("percent"), _(QStringLiteral("wages_col_payment_percent")));
  for (const char* c : {"month", "percent"})
    monthly_tree_->column(QString::fromLatin1(c), 140, QStringLiteral("center"));
  // The tag name must match the one refresh_balance_and_history puts on months paid at 100 percent
  // or more.
  monthly_tree_->tag_configure(QStringLiteral("full_paid"), ui_style::paid_row_tag());
  col->addSpacing(15);

  col->addSpacing(10);
  col->addWidget(section_title(body, _(QStringLiteral("wages_history_title")), is_ltr_));
  col->addSpacing(5);
  col->addWidget(table_box(body, 220, &hist_tree_, {"date", "type", "amount", "note"}));
  // The names in the first column must match the column names given to table_box, and the refresh
  // inserts its values in this same order: date, type, amount, note.
  const struct {
    const char* col;
    const char* key;
    int width;
  } hist[] = {{"date", "wages_col_date", 120},
              {"type", "wages_col_type", 90},
              {"amount", "wages_col_amount", 100},
              {"note", "wages_col_note", 180}};
  for (const auto& h : hist) {
    hist_tree_->heading(QString::fromLatin1(h.col), _(QString::fromLatin1(h.key)));
    hist_tree_->column(QString::fromLatin1(h.col), h.width, QStringLiteral("center"));
  }
  col->addSpacing(15);

  remove_btn_ = new QPushButton(ui::caption(_(QStringLiteral("wages_delete_employee_btn"))), body);
  remove_btn_->setObjectName(QStringLiteral("remove_btn"));
  remove_btn_->setFont(cairo_font(0));
  remove_btn_->setMinimumWidth(remove_btn_->fontMetrics().horizontalAdvance(remove_btn_->text()) +
                               40);
  // Both %1 marks are filled by the single arg call, so text and border share one colour. It is
  // resolved now and written into the style sheet as fixed text.
  remove_btn_->setStyleSheet(
      QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; "
                     "border-radius: 8px; padding: 0 12px; }")
          .arg(resolve_color(kDanger)));
  ui_style::hold_height(remove_btn_, 36);
  col->addSpacing(10);
  col->addWidget(remove_btn_, 0, Qt::AlignHCenter);
  col->addSpacing(10);
  connect(remove_btn_, &QPushButton::clicked, this, &WageEmployeeDetails::delete_employee);
  col->addStretch(1);

  set_transparent_scroll_body(scroll, body);
  content_layout()->addWidget(scroll, 1);
  // Comes last because it writes to the label and to both tables. On success it also calls
  // on_changed_, so the opener's callback runs once while this window is still being built.
  refresh_balance_and_history();
}

WageAmountDialog* WageEmployeeDetails::amount_dialog() const { return amount_; }

// Reads everything again over one connection instead of adjusting what is shown. If a read fails,
// the error is displayed and on_changed_ is not called; the parts already refreshed keep their new
// content.
void WageEmployeeDetails::refresh_balance_and_history() {
  try {
    auto conn = connect_db();
    const auto employee = load_wage_employee(conn, emp_id_);
    // An employee that is no longer found shows a balance of 0.
    const double balance = employee ? employee->balance : 0;
    balance_lbl_->configure(
        colon_line(_(QStringLiteral("wages_current_balance")), format_currency(balance)));
    // A balance above zero is money the shop still owes and is shown in red; zero or less is
    // green.
    ui_style::set_text_color(balance_lbl_, balance > 0 ? kDanger : kSuccess);
    // The old rows go first, otherwise each refresh would add the whole history again below them.
    for (const QString& id : hist_tree_->get_children()) hist_tree_->delete_item(id);
    for (const WageHistoryRow& r : wage_history(conn, emp_id_)) {
      hist_tree_->insert(
          {r.date,
           _(r.due ? QStringLiteral("wages_type_due") : QStringLiteral("wages_type_payment")),
           format_amount(r.amount), r.note.isEmpty() ? QStringLiteral("-") : r.note});
    }
    for (const QString& id : monthly_tree_->get_children()) monthly_tree_->delete_item(id);
    for (const MonthlyPaidRow& r : monthly_percentages(conn, emp_id_))
      monthly_tree_->insert({r.month, percent_text(r.percent)},
                            r.full_paid ? QStringList{QStringLiteral("full_paid")} : QStringList{});
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    return;
  }
  if (on_changed_) on_changed_();
}

// Unlike the other writes, this one leaves the window open, so it requests the upload and runs the
// callback itself instead of going through close_after_commit.
void WageEmployeeDetails::save_employee_info() {
  const WageEmployeeInput input{name_ent_->text(),   phone_ent_->text(), email_ent_->text(),
                                salary_ent_->text(), notes_ent_->text(), user_name_};
  if (!committed(dialog_win(),
                 [&] { return update_wage_employee(open_connection, emp_id_, input); }))
    return;
  with_direct_sync_host(this, [](DirectSyncHost& h) { h.push_pending_wage_employees(); });
  // Trimmed in the same way as the stored name, so the title matches what the list will show.
  lbl_title()->setText(input.name.trimmed());
  if (on_changed_) on_changed_();
}

// Opens the amount window with a likely amount filled in: for a due the salary, for a payment the
// stored balance. With 1200 owed, the payment window starts at 1200; an amount of 0 leaves the
// field empty.
void WageEmployeeDetails::record_transaction(WageTransactionType type) {
  double default_amount = 0;
  if (type == WageTransactionType::Due) {
    // Taken from the form, so a salary typed but not yet saved counts here. Text that is not a
    // number becomes 0 and thus an empty field.
    default_amount = parse_salary(salary_ent_->text()).value_or(0);
  } else {
    try {
      auto conn = connect_db();
      if (const auto e = load_wage_employee(conn, emp_id_)) default_amount = e->balance;
    } catch (const std::exception&) {
      // No default amount then; the user types one.
    }
  }
  WageTransactionInput base;
  base.employee_id = emp_id_;
  base.type = type;
  base.user_name = user_name_;
  // Both callbacks outlive this call. A QPointer turns null once its object is destroyed, so a
  // late callback finds null instead of a dangling pointer: the name then reads as empty and the
  // refresh is skipped.
  const QPointer<WageEmployeeDetails> self(this);
  const QPointer<QLineEdit> name(name_ent_);
  // The name is passed as a function, so it is read from the entry when the user confirms and
  // includes edits made after this window opened.
  amount_ = new WageAmountDialog(
      this, is_ltr_, base, [name] { return name ? name->text() : QString(); },
      default_amount != 0 ? format_amount_plain(default_amount) : QString(),
      [self] {
        if (self) self->refresh_balance_and_history();
      });
}

void WageEmployeeDetails::delete_employee() {
  if (!ask_yes_no(dialog_win(), _(QStringLiteral("confirm")),
                  _(QStringLiteral("wages_confirm_delete"))))
    return;
  QString remote_id;
  // Calls the store directly instead of through committed, because a removal has no refusal, its
  // failure has its own text, and the remote id is needed afterwards.
  try {
    remote_id = remove_wage_employee(open_connection, emp_id_);
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("expenses_delete_error"), {QString::fromUtf8(e.what())}));
    return;
  }
  // Stays empty for an employee without a remote id, and close_after_commit then makes no request.
  // The id is captured by value, as the request runs after this window has been closed.
  std::function<void(DirectSyncHost&)> push;
  if (!remote_id.isEmpty())
    push = [remote_id](DirectSyncHost& h) { h.delete_wage_employee_remote(remote_id); };
  close_after_commit(this, push, on_changed_);
}

// The title reads base.type before base is moved into base_, which holds because C++ initialises
// the base class before the members. base carries the employee id, the type and the user name; the
// amount, note and employee name are filled in on confirming.
WageAmountDialog::WageAmountDialog(QWidget* parent, bool is_ltr, WageTransactionInput base,
                                   std::function<QString()> employee_name,
                                   const QString& default_amount, ListReload on_confirmed)
    : ModalWindow(
          parent,
          _(base.type == WageTransactionType::Due ? QStringLiteral("wages_add_due_title")
                                                  : QStringLiteral("wages_record_payment_title")),
          380, 320),
      base_(std::move(base)),
      employee_name_(std::move(employee_name)),
      on_confirmed_(std::move(on_confirmed)) {
  if (is_closing()) return;
  auto* body = new QWidget(this);
  body->setAttribute(Qt::WA_TranslucentBackground);
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(20, 0, 20, 10);
  col->setSpacing(0);
  amt_ent_ = stacked_entry(body, col, _(QStringLiteral("wages_amount_label")), is_ltr);
  amt_ent_->setText(default_amount);
  note_ent_ = stacked_entry(body, col, _(QStringLiteral("wages_note_label")), is_ltr);
  col->addStretch(1);
  content_layout()->addWidget(body, 1);
  confirm_btn_ =
      action_button(this, _(QStringLiteral("confirm")), kSuccess, ColorPair("#27ae60"), 42);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(20, 20, 20, 20);
  row->addWidget(confirm_btn_);
  content_layout()->addLayout(row);
  connect(confirm_btn_, &QPushButton::clicked, this, &WageAmountDialog::confirm);
}

void WageAmountDialog::confirm() {
  // Works on a copy, so base_ stays as it was given and the user can correct a refused amount and
  // confirm again.
  WageTransactionInput input = base_;
  input.amount_text = amt_ent_->text();
  input.note = note_ent_->text();
  // Asked for at this moment, since the name goes into the log row and, for a payment, into the
  // title of the expense.
  if (employee_name_) input.employee_name = employee_name_();
  if (!committed(dialog_win(),
                 [&] { return record_wage_transaction(open_connection, input).refusal; }))
    return;
  // Copied into a plain value that the lambda captures, so the upload step needs nothing from this
  // dialog after it has closed.
  const bool payment = input.type == WageTransactionType::Payment;
  close_after_commit(
      this,
      [payment](DirectSyncHost& h) {
        h.push_pending_wage_transactions();
        // A payment has also inserted an expense row, which has an upload queue of its own; a due
        // has none to send.
        if (payment) h.push_pending_expenses();
      },
      on_confirmed_);
}

}  // namespace pos::expenses
