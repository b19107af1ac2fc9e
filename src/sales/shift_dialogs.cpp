/*
 * Runs the cash register's shift dialogs: it looks up the active shift, shows the opening or the
 * closing form accordingly, and lists past shifts in a table. Each dialog comes from new_dialog,
 * and the forms keep their entry, button and label in shared pointers-to-widgets that do_open,
 * do_close and update_diff read later, when a signal arrives. An amount is checked here first; the
 * store then does the work and may still refuse it. Database errors end in a message box, and a
 * form stays open until its store call returns.
 */
#include "sales/shift_dialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/colon_label.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/select_on_focus.h"
#include "ui/widget_style.h"

namespace pos::sales {

namespace {

// The store functions are given this function rather than a connection, so no connection is held
// while a form waits for the cashier.
db::Connection open_connection() { return connect_db(); }

// A typed amount: a plain number, not below zero.
std::optional<double> drawer_amount(const QString& text) {
  const auto v = parse_amount(text);
  // Zero passes, since a drawer may start or end empty; "-1" and unreadable text both give no
  // amount.
  if (!v || *v < 0) return std::nullopt;
  return v;
}

QLineEdit* make_amount_entry(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setFixedWidth(220);
  e->setAlignment(Qt::AlignCenter);
  e->setFont(cairo_font(14));
  ui_style::hold_height(e, 40);
  ui::select_all_on_focus(e);
  return e;
}

QPushButton* make_action_button(QWidget* parent, const QString& text, const ColorPair& fill,
                                const ColorPair& hover) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setFont(cairo_font(14, true));
  // The font is set first because the width is measured with it. The measured text is the plain
  // one, not its caption() form, plus 40 px of room.
  b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 40);
  ui_style::style_button(b, fill, hover);
  ui_style::hold_height(b, 42);
  return b;
}

// A shortage reads "-5.00" in Arabic too: its amount keeps the sign on its left, the currency
// symbol stays where the sentence puts it.
QString signed_money(double value) {
  // The replacement relies on format_currency containing exactly what format_amount writes for the
  // same value; if it did not, the text would come back without the isolate.
  const QString amount = format_amount(value);
  QString money = format_currency(value);
  return money.replace(amount, ltr_isolate(amount));
}

// The history table's "exact", "surplus" and "shortage" tags repeat these three colours, so a
// change here belongs there too.
QString difference_color(double diff) {
  return diff == 0  ? QStringLiteral("#27ae60")
         : diff > 0 ? QStringLiteral("#3498db")
                    : QStringLiteral("#e74c3c");
}

}  // namespace

// As a child of the page, this object is destroyed with it, so page_ needs no guard of its own.
ShiftDialogs::ShiftDialogs(QWidget* page, std::optional<qint64> employee_id, QString employee_name,
                           std::function<void()> done)
    : QObject(page),
      page_(page),
      employee_id_(employee_id),
      employee_name_(std::move(employee_name)),
      done_(std::move(done)) {}

// The size is passed on to the window. dialog_ is replaced on each call and, being a QPointer,
// turns null when that window is destroyed.
ModalWindow* ShiftDialogs::new_dialog(const QString& title, int width, int height) {
  dialog_ = new ModalWindow(page_, title, width, height);
  // Whichever way it closes, the cashier's next scan goes to the barcode entry.
  const std::function<void()> done = done_;
  // The lambda holds its own copy of the callback and does not touch this object, which may
  // already be gone when the dialog is destroyed.
  connect(dialog_, &QObject::destroyed, page_, [done] {
    if (done) done();
  });
  return dialog_;
}

void ShiftDialogs::open_cash_register_dialog() {
  std::optional<ActiveShift> shift;
  try {
    // The state is read afresh on each call, since another window may have opened or closed a
    // shift. The connection ends with this block, before a dialog appears.
    auto conn = connect_db();
    shift = get_active_shift(conn);
  } catch (const std::exception& e) {
    show_error(page_->window(), _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    // Without a known state neither form can be chosen, so none opens.
    return;
  }
  if (shift)
    show_close_dialog(*shift);
  else
    show_open_dialog();
}

void ShiftDialogs::show_open_dialog() {
  ModalWindow* d = new_dialog(_(QStringLiteral("cash_register_open_title")), 360, 260);
  // A window that is already closing gets no content, and amount_ and action_ are left as they
  // were.
  if (d->is_closing()) return;
  auto* col = new QVBoxLayout;
  col->setContentsMargins(20, 0, 20, 0);
  auto* label = new QLabel(_(QStringLiteral("cash_register_opening_cash_label")), d);
  label->setFont(cairo_font(14, true));
  label->setAlignment(Qt::AlignCenter);
  col->addSpacing(20);
  col->addWidget(label);
  col->addSpacing(5);
  amount_ = make_amount_entry(d);
  // A drawer without a float can be opened by pressing the button straight away, as "0" is a valid
  // amount.
  amount_->setText(QStringLiteral("0"));
  col->addWidget(amount_, 0, Qt::AlignHCenter);
  action_ = make_action_button(d, _(QStringLiteral("cash_register_open_btn")), ColorPair("#2ecc71"),
                               ColorPair("#27ae60"));
  col->addSpacing(25);
  col->addWidget(action_);
  col->addSpacing(25);
  col->addStretch(1);
  d->content_layout()->addLayout(col, 1);
  // Connected with this object as receiver, so the link ends if either the button or this object
  // is destroyed.
  connect(action_, &QPushButton::clicked, this, &ShiftDialogs::do_open);
  amount_->setFocus();
}

void ShiftDialogs::do_open() {
  const auto amount = drawer_amount(amount_->text());
  if (!amount) {
    show_warning(dialog_->dialog_win(), _(QStringLiteral("warning")),
                 _(QStringLiteral("cash_register_invalid_amount")));
    // The dialog stays open with the typed text, so the cashier can correct it.
    return;
  }
  OpenShiftResult result;
  try {
    // On a thrown error the form stays open too, and the same amount can be sent again.
    result = open_shift(open_connection, {employee_id_, employee_name_, *amount});
  } catch (const std::exception& e) {
    show_error(dialog_->dialog_win(), _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    return;
  }
  // The form closes before the outcome is shown, which is why the messages below belong to the
  // page's window and not to the dialog.
  dialog_->close_modal();
  // Another window may have opened one meanwhile: that shift stands.
  if (result.refusal)
    show_warning(page_->window(), _(QStringLiteral("warning")),
                 _(QStringLiteral("cash_register_already_open")));
  else
    show_info(page_->window(), _(QStringLiteral("success")),
              _(QStringLiteral("cash_register_opened_success")));
}

void ShiftDialogs::show_close_dialog(const ActiveShift& shift) {
  double expected = 0;
  try {
    auto conn = connect_db();
    // Computed once, before the form is built, so a failure opens nothing. The label and the live
    // difference both use this one figure; it does not follow sales made while the form is open.
    expected = compute_expected_cash(conn, shift);
  } catch (const std::exception& e) {
    show_error(page_->window(), _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    return;
  }
  ModalWindow* d = new_dialog(_(QStringLiteral("cash_register_close_title")), 380, 420);
  if (d->is_closing()) return;
  auto* col = new QVBoxLayout;
  col->setContentsMargins(20, 0, 20, 0);
  col->setSpacing(0);
  auto* opening =
      new ArabicLabel(d, colon_line(_(QStringLiteral("cash_register_opening_cash_label")),
                                    format_currency(shift.start_cash)));
  opening->setFont(cairo_font(13));
  opening->setAlignment(Qt::AlignCenter);
  auto* expected_lbl =
      new ArabicLabel(d, colon_line(_(QStringLiteral("cash_register_expected_cash_label")),
                                    format_currency(expected)));
  expected_lbl->setFont(cairo_font(15, true));
  expected_lbl->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(expected_lbl, kAccentText);
  auto* counted = new QLabel(_(QStringLiteral("cash_register_counted_cash_label")), d);
  counted->setFont(cairo_font(14, true));
  counted->setAlignment(Qt::AlignCenter);
  amount_ = make_amount_entry(d);
  diff_ = new ArabicLabel(d);
  diff_->setObjectName(QStringLiteral("difference_lbl"));
  diff_->setFont(cairo_font(14, true));
  diff_->setAlignment(Qt::AlignCenter);
  // The label starts empty; reserving one line of text plus 4 px keeps the button below from
  // moving when the first difference appears.
  diff_->setMinimumHeight(diff_->fontMetrics().height() + 4);
  action_ = make_action_button(d, _(QStringLiteral("cash_register_close_btn")),
                               ColorPair("#e74c3c"), ColorPair("#c0392b"));
  col->addSpacing(15);
  col->addWidget(opening);
  col->addSpacing(2);
  col->addWidget(expected_lbl);
  col->addSpacing(10);
  col->addSpacing(5);
  col->addWidget(counted);
  col->addSpacing(5);
  col->addWidget(amount_, 0, Qt::AlignHCenter);
  col->addSpacing(10);
  col->addWidget(diff_);
  col->addSpacing(25);
  col->addWidget(action_);
  col->addSpacing(25);
  col->addStretch(1);
  d->content_layout()->addLayout(col, 1);
  // `expected` is captured by value because this function has long returned when the cashier
  // types.
  connect(amount_, &QLineEdit::textChanged, this,
          [this, expected](const QString&) { update_diff(expected); });
  // Only the id is kept: `shift` refers to a local variable of open_cash_register_dialog, which is
  // gone by the time the button is clicked.
  const qint64 id = shift.id;
  connect(action_, &QPushButton::clicked, this, [this, id] { do_close(id); });
  amount_->setFocus();
}

void ShiftDialogs::update_diff(double expected) {
  // This uses parse_amount and not drawer_amount, so a negative entry still shows its difference
  // while do_close turns it down.
  const auto counted = parse_amount(amount_->text());
  if (!counted) {
    // An empty or unreadable entry clears the line instead of showing the whole expected sum as a
    // shortage.
    diff_->configure(QString());
    return;
  }
  // Counted minus expected: 145 counted against 150 expected gives -5, shown as a shortage in red;
  // 152 gives 2, a surplus in blue.
  const double diff = *counted - expected;
  diff_->configure(
      colon_line(_(QStringLiteral("cash_register_difference_label")), signed_money(diff)));
  // The chosen colour is also kept as a property, so it can be read back without parsing a style.
  diff_->setProperty("color", difference_color(diff));
  ui_style::set_text_color(diff_, ColorPair(difference_color(diff)));
}

void ShiftDialogs::do_close(qint64 shift_id) {
  // The entry is parsed again at the click, so what is stored comes from the current text and not
  // from the difference line.
  const auto amount = drawer_amount(amount_->text());
  if (!amount) {
    show_warning(dialog_->dialog_win(), _(QStringLiteral("warning")),
                 _(QStringLiteral("cash_register_invalid_amount")));
    return;
  }
  CloseShiftResult result;
  try {
    // The id dates from when the form was built. If that shift has been closed elsewhere
    // meanwhile, the store answers with a refusal, reported below as already closed.
    result = close_shift(open_connection, {shift_id, *amount, QString(), employee_name_});
  } catch (const std::exception& e) {
    show_error(dialog_->dialog_win(), _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    return;
  }
  dialog_->close_modal();
  if (result.refusal)
    show_warning(page_->window(), _(QStringLiteral("warning")),
                 _(QStringLiteral("cash_register_already_closed")));
  else
    show_info(page_->window(), _(QStringLiteral("success")),
              _(QStringLiteral("cash_register_closed_success")));
}

void ShiftDialogs::show_shift_history_dialog() {
  std::vector<ShiftRow> rows;
  try {
    // Loaded before the window is made, so a failed read shows only the error and no empty dialog.
    rows = get_shift_history(open_connection);
  } catch (const std::exception& e) {
    show_error(page_->window(), _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    return;
  }
  // Wider than its 560 px so the six headings show whole; clamped to the window.
  ModalWindow* d = new_dialog(_(QStringLiteral("cash_register_history_title")), 1000, 480);
  if (d->is_closing()) return;
  if (rows.empty()) {
    auto* empty = new ArabicLabel(d, _(QStringLiteral("cash_register_no_history")));
    empty->setFont(cairo_font(13));
    empty->setAlignment(Qt::AlignCenter);
    ui_style::set_text_color(empty, ColorPair("gray"));
    empty->setContentsMargins(0, 40, 0, 40);
    d->content_layout()->addWidget(empty);
    d->content_layout()->addStretch(1);
    // With no rows there is no table, and history_ is not set by this call.
    return;
  }
  auto* panel = new QFrame(d);
  panel->setObjectName(QStringLiteral("history_panel"));
  ui_style::style_panel(panel, ColorPair("white", "#242424"), 10);
  auto* panel_col = new QVBoxLayout(panel);
  panel_col->setContentsMargins(10, 10, 10, 10);
  TableOptions options;
  options.row_height = 32;
  // The order matters: the values passed to insert() below follow it by position, while headings
  // and widths are matched by these names.
  const QStringList columns = {"date",     "employee",      "start_cash",
                               "end_cash", "expected_cash", "difference"};
  history_ = new CustomTreeTable(panel, columns, options);
  const struct {
    const char* col;
    const char* key;
    int width;
  } heads[] = {{"date", "wages_col_date", 100},
               {"employee", "wages_col_name", 100},
               {"start_cash", "cash_register_opening_cash_label", 90},
               {"end_cash", "cash_register_counted_cash_label", 90},
               {"expected_cash", "cash_register_expected_cash_label", 90},
               {"difference", "cash_register_difference_label", 90}};
  for (const auto& h : heads) {
    history_->heading(QString::fromLatin1(h.col), _(QString::fromLatin1(h.key)));
    history_->column(QString::fromLatin1(h.col), h.width, QStringLiteral("center"));
  }
  // The tag names must match the ones chosen per row below, or a row would lose its colour.
  for (const auto& [tag, color] : {std::pair{"exact", "#27ae60"}, std::pair{"surplus", "#3498db"},
                                   std::pair{"shortage", "#e74c3c"}})
    history_->tag_configure(QString::fromLatin1(tag),
                            {{QStringLiteral("foreground"), QString::fromLatin1(color)}});
  for (const ShiftRow& r : rows) {
    // The stored difference is shown as it is, not recomputed from the two amounts beside it.
    const double diff = r.difference.toDouble();
    const QString start = r.start_time.toString();
    const QString name = r.employee_name.toString();
    // The date column takes the start time's text up to its first space, which drops the clock
    // time; a text without a space stays whole. An employee without a name is listed as "-".
    history_->insert(
        {start.section(QLatin1Char(' '), 0, 0), name.isEmpty() ? QStringLiteral("-") : name,
         format_amount(r.start_cash), format_amount(r.end_cash), format_amount(r.expected_cash),
         ltr_isolate(format_amount(diff))},
        {diff == 0  ? QStringLiteral("exact")
         : diff > 0 ? QStringLiteral("surplus")
                    : QStringLiteral("shortage")});
  }
  panel_col->addWidget(history_);
  // A separate row layout gives the panel its 15 px margin, leaving the dialog's own content
  // layout untouched.
  auto* box = new QHBoxLayout;
  box->setContentsMargins(15, 15, 15, 15);
  box->addWidget(panel);
  d->content_layout()->addLayout(box, 1);
}

}  // namespace pos::sales
