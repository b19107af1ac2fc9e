/*
 * Loads one customer's history in a single read and builds a dialog from that copy: a summary, a
 * table of entries and three buttons. The dialog does not refresh itself in place. A recorded
 * payment closes it, runs the caller's callback and opens a new one from the database, while a
 * recalculation closes it after its message. Since closing can end the object's life, both paths
 * first copy what they still need. Double-clicking a row leads back through the row's key to its
 * history entry, and from there to the sale.
 */
#include "customers/customer_details_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "cloud/cloud_sync_manager.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "customers/crm_style.h"
#include "customers/customer_payment_card.h"
#include "customers/customer_sale_popup.h"
#include "previews/previews.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/focus_return.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

// The logical order of the columns. The header list and the values of each row in build_table()
// follow it position by position, so a new column has to be added in all three places.
const QStringList kColumns = {"id", "date", "total", "paid", "rem"};

// An absent amount gives a blank cell, while an amount of zero is still printed as a number.
QString amount_cell(const std::optional<double>& v) { return v ? format_amount(*v) : QString(); }

// A small grey note that explains the part of the window above or below it.
void add_note(ModalWindow* window, const char* key, const char* name, const QMargins& margins) {
  auto* note = new QLabel(_(key), window);
  note->setObjectName(QString::fromLatin1(name));
  note->setWordWrap(true);
  note->setFont(cairo_font(11));
  note->setContentsMargins(margins);
  ui_style::set_text_color(note, ColorPair("#7f8c8d"));
  window->content_layout()->addWidget(note);
}

}  // namespace

CustomerDetailsWindow* CustomerDetailsWindow::open(QWidget* parent, qint64 customer_id,
                                                   const UserData& user,
                                                   std::function<void()> on_saved) {
  std::optional<customers::CustomerHistory> history;
  {
    auto conn = connect_db();
    history = customers::customer_history(conn, customer_id);
  }
  // Callers must expect null for an unknown customer. A database error is not caught here and
  // reaches the caller as an exception.
  if (!history) return nullptr;
  return new CustomerDetailsWindow(parent, std::move(*history), user, std::move(on_saved));
}

CustomerDetailsWindow::CustomerDetailsWindow(QWidget* parent, customers::CustomerHistory history,
                                             const UserData& user, std::function<void()> on_saved)
    : ModalWindow(
          parent,
          mixed_text("crm_customer_details_title", {shown_customer_name(history.customer.name)}),
          1000, 850),
      history_(std::move(history)),
      user_(user),
      on_saved_(std::move(on_saved)),
      page_(parent),
      is_ltr_(pos::is_ltr()) {
  setObjectName(QStringLiteral("customer_details"));
  // If the base class is already closing, nothing is built, and the table and button pointers stay
  // null.
  if (is_closing()) return;
  // A failure part way leaves the window with the parts built so far, so later code cannot take
  // the table for granted; the focus call below checks it for that reason.
  try {
    build_summary();
    build_table();
    build_buttons();
  } catch (const std::exception& e) {
    std::printf("Error opening details modal: %s\n", e.what());
  }
  if (table_) table_->body()->setFocus(Qt::OtherFocusReason);
}

CustomerPaymentCard* CustomerDetailsWindow::payment_card() const { return payment_card_; }

CustomerSalePopup* CustomerDetailsWindow::sale_popup() const { return sale_popup_; }

void CustomerDetailsWindow::build_summary() {
  auto* band = new QFrame(this);
  band->setObjectName(QStringLiteral("summary_band"));
  ui_style::style_panel(band, ColorPair("#f8f9fa", "#1a1a1a"), 15);
  auto* row = crm_style::start_row(band, !is_ltr_);  // from the end side inward
  row->setContentsMargins(0, 0, 0, 0);
  const customers::CustomerRecord& c = history_.customer;
  // Listed from the end side inward, so the debt stands at the end edge and the name at the start,
  // where reading begins.
  const std::pair<const char*, QString> fields[] = {
      {"crm_total_debt", format_currency(history_.balance())},
      {"crm_credit_limit", format_currency(c.credit_limit)},
      {"crm_phone_number", c.phone.isEmpty() ? QStringLiteral("---") : c.phone},
      {"crm_customer_name", shown_customer_name(c.name)},
  };
  for (const auto& [caption, value] : fields) {
    auto* cell = new QWidget(band);
    auto* col = new QVBoxLayout(cell);
    col->setContentsMargins(15, 15, 15, 15);
    auto* cap = new QLabel(_(caption), cell);
    cap->setFont(cairo_font(12));
    cap->setAlignment(Qt::AlignCenter);
    ui_style::set_text_color(cap, ColorPair("#7f8c8d"));
    auto* val = new ArabicLabel(cell, value);
    val->setFont(cairo_font(15, true));
    val->setAlignment(Qt::AlignCenter);
    val->setWordWrap(true);
    ui_style::set_text_color(val, ColorPair("#2c3e50", "#ecf0f1"));
    col->addWidget(cap);
    col->addWidget(val);
    // The equal stretch shares the band's width evenly among the cells, whatever the length of
    // their values.
    row->addWidget(cell, 1);
  }
  auto* wrap = new QVBoxLayout();
  wrap->setContentsMargins(30, 10, 30, 0);
  wrap->addWidget(band);
  content_layout()->addLayout(wrap);
  // The note needs both conditions: a linked store and an opening debt other than zero.
  if (CloudSyncManager::store_is_linked() && history_.customer.opening_debt != 0)
    add_note(this, "crm_cloud_debt_note", "cloud_debt_note", QMargins(30, 6, 30, 0));
}

void CustomerDetailsWindow::build_table() {
  auto* heading = new QLabel(_("crm_sales_payments_log"), this);
  heading->setFont(cairo_font(17, true));
  heading->setContentsMargins(30, 14, 30, 8);
  // A heading stands at the start side, where its table's reading begins.
  heading->setAlignment((is_ltr_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute |
                        Qt::AlignVCenter);
  ui_style::set_text_color(heading, kAccentText);
  content_layout()->addWidget(heading);
  // One entry that does not count is enough for the note, which explains the grey rows below it.
  if (std::any_of(history_.entries.begin(), history_.entries.end(),
                  [](const customers::HistoryEntry& e) { return !e.counted; }))
    add_note(this, "crm_refused_payments_note", "refused_payments_note", QMargins(30, 0, 30, 6));

  QStringList cols = kColumns;
  // The table takes its columns from left to right, so they are reversed for right-to-left
  // reading. The values of each row are reversed further down in the same way; doing just one of
  // the two would put amounts under the wrong headings.
  if (!is_ltr_) std::reverse(cols.begin(), cols.end());
  TableOptions options;
  options.row_height = 35;
  options.selectable = true;
  table_ = new CustomTreeTable(this, cols, options);
  table_->setObjectName(QStringLiteral("history_table"));
  const std::pair<const char*, double> headers[] = {{"crm_tree_col_num", 40},
                                                    {"crm_tree_col_date", 180},
                                                    {"crm_tree_col_total", 100},
                                                    {"crm_tree_col_paid", 100},
                                                    {"crm_tree_col_remaining", 100}};
  // Headings and widths are set by column key, not by position, so this loop needs no mirroring.
  for (int i = 0; i < kColumns.size(); ++i) {
    table_->heading(kColumns[i], _(headers[i].first));
    table_->column(kColumns[i], headers[i].second, QStringLiteral("center"));
  }
  table_->tag_configure(QStringLiteral("payment"), ui_style::paid_row_tag());
  // A payment the service refused for good is listed in grey: it counts for nothing.
  table_->tag_configure(QStringLiteral("refused"),
                        {{QStringLiteral("background"), QStringList{"#eeeeee", "#2a2a2a"}},
                         {QStringLiteral("foreground"), QStringList{"#7f8c8d", "#9e9e9e"}}});
  // The callback holds a guarded pointer, which turns null when the window is destroyed, so a late
  // double-click does nothing.
  QPointer<CustomerDetailsWindow> self(this);
  table_->bind(QStringLiteral("<Double-1>"), [self](const TableEvent&) {
    if (!self) return;
    const QStringList selected = self->table_->selection();
    if (!selected.isEmpty()) self->on_double_click(selected.front());
  });
  // The first column shows a running number from 1 and not a database id. Refused payments are
  // numbered too, so three entries with the second refused still read 1, 2, 3.
  int n = 0;
  for (const customers::HistoryEntry& e : history_.entries) {
    ++n;
    // The opening debt has a translated label in place of a date.
    const QString date =
        e.kind == customers::EntryKind::Opening ? _("crm_opening_debt_row") : e.date;
    QVariantList values = {n, date, amount_cell(e.total), amount_cell(e.paid),
                           format_amount(e.balance)};
    // For right-to-left reading, the values 1, date, total, paid, balance become balance, paid,
    // total, date, 1, in step with the reversed columns.
    if (!is_ltr_) std::reverse(values.begin(), values.end());
    // The uncounted case is tested first, so a refused payment turns grey even if it would also
    // qualify for the payment tag.
    const QString tag = !e.counted        ? QStringLiteral("refused")
                        : e.payment_tag() ? QStringLiteral("payment")
                                          : QStringLiteral("sale");
    // The entry's key becomes the row's id, which on_double_click() looks up again. The keys
    // therefore have to be unique within one history.
    table_->insert(values, {tag}, e.key);
  }
  auto* wrap = new QVBoxLayout();
  wrap->setContentsMargins(30, 0, 30, 0);
  wrap->addWidget(table_);
  content_layout()->addLayout(wrap, 1);
}

void CustomerDetailsWindow::build_buttons() {
  auto* bar = new QWidget(this);
  auto* row = crm_style::start_row(bar, !is_ltr_);
  row->setContentsMargins(40, 20, 40, 25);
  row->setSpacing(10);
  // Makes one button and appends it to the row, so the order of the calls below is the order on
  // screen, counted from the end side.
  auto make = [&](const char* key, int width, const ColorPair& fill, const ColorPair& hover,
                  const ColorPair& text, bool bold) {
    auto* b = new QPushButton(ui::caption(ic(_(key))), bar);
    b->setFont(cairo_font(14, bold));
    b->setMinimumWidth(width);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    ui_style::style_button(b, fill, hover, text, 12);
    ui_style::hold_height(b, 50);
    row->addWidget(b);
    return b;
  };
  const ColorPair light("#f1f2f6", "#2b2b2b");
  const ColorPair light_text("#2c3e50", "#ecf0f1");
  payment_btn_ = make("crm_record_payment", 200, "#720eec", "#5a0bb8", "white", true);
  print_btn_ = make("crm_print_statement_btn", 150, light, "#e2e6ea", light_text, true);
  recalc_btn_ = make("crm_recalculate_debt", 200, light, "#e2e6ea", light_text, false);
  // The stretch comes after the buttons and takes up the spare width, which keeps them together at
  // one side.
  row->addStretch(1);
  connect(payment_btn_, &QPushButton::clicked, this, &CustomerDetailsWindow::record_payment_window);
  connect(print_btn_, &QPushButton::clicked, this, &CustomerDetailsWindow::print_statement);
  connect(recalc_btn_, &QPushButton::clicked, this, &CustomerDetailsWindow::recalculate_debt);
  content_layout()->addWidget(bar);
}

// Whether a pop-up opens depends on the entry having a sale id, not on its tag or colour. A key
// found in no entry does nothing.
void CustomerDetailsWindow::on_double_click(const QString& row_key) {
  // A sale of total 0 shows as a payment but is a sale; a recorded payment opens nothing.
  for (const customers::HistoryEntry& e : history_.entries) {
    if (e.key == row_key) {
      if (e.sale_id) show_invoice_popup(*e.sale_id);
      return;
    }
  }
}

void CustomerDetailsWindow::show_invoice_popup(qint64 sale_id) {
  try {
    // The pop-up is kept in a QPointer, so sale_popup() gives null once it has been destroyed.
    sale_popup_ = CustomerSalePopup::open(this, sale_id, is_ltr_);
  } catch (const std::exception& e) {
    std::printf("Error in invoice popup: %s\n", e.what());
  }
}

void CustomerDetailsWindow::print_statement() {
  // The preview's Print reports a missing printer or a refused job itself.
  previews::show_statement_preview(this, history_.statement());
}

void CustomerDetailsWindow::record_payment_window() {
  try {
    std::optional<customers::CustomerRecord> c;
    {
      auto conn = connect_db();
      c = customers::load_customer(conn, history_.customer.id);
    }
    if (!c) return;
    auto* card = new CustomerPaymentCard(this, c->id, c->name, c->debt, user_.full_name, is_ltr_);
    payment_card_ = card;
    // Queued because after_payment() closes this window, and the card lies inside it. A direct
    // call would do that while the card is still in the middle of emitting its signal.
    connect(card, &CustomerPaymentCard::recorded, this, &CustomerDetailsWindow::after_payment,
            Qt::QueuedConnection);
    // Back to the account's list, where Escape then closes the account.
    connect(card, &CustomerPaymentCard::closed, this, [this] {
      // The focus is left alone when the window itself is closing or its table was never built.
      if (table_ && !is_closing()) ui::return_focus(table_->body());
    });
  } catch (const std::exception& e) {
    std::printf("Error opening payment modal: %s\n", e.what());
  }
}

// Starts the sync, closes the window, lets the caller refresh, tells the user, and then opens the
// account again with the new payment in it.
void CustomerDetailsWindow::after_payment(double amount) {
  QWidget* root = dialog_win();
  with_direct_sync_host(root, [](DirectSyncHost& h) {
    h.trigger_direct_sync();
    h.push_pending_customer_payments();
  });
  // From here to the closing call, everything used later is copied into locals, because the
  // members may be gone once the window has closed. The page is held by a guarded pointer, as it
  // can be destroyed while the message is showing.
  const qint64 id = history_.customer.id;
  const UserData user = user_;
  const auto on_saved = on_saved_;
  QPointer<QWidget> page = page_;
  close_modal();
  if (on_saved) on_saved();
  show_info(root, _("success"), _("crm_payment_recorded", {format_currency(amount)}));
  if (!page) return;
  // Opened again so the account shows the payment; the payment itself is already stored.
  try {
    // The callback is handed on, so a further payment made in the new window refreshes the caller
    // as well.
    open(page, id, user, on_saved);
  } catch (const std::exception& e) {
    show_error(root, _("error"), _("crm_reopen_failed", {QString::fromUtf8(e.what())}));
  }
}

void CustomerDetailsWindow::recalculate_debt() {
  QString question = _("crm_recalculate_confirm");
  // A linked store adds the cloud note to the question, after a blank line.
  if (CloudSyncManager::store_is_linked())
    question += QStringLiteral("\n\n") + _("crm_cloud_debt_note");
  // Anything but a yes ends here, before the database is opened.
  if (!ask_yes_no(dialog_win(), _("confirm"), question)) return;
  customers::CustomerOutcome out;
  try {
    auto conn = connect_db();
    out = customers::recalculate_customer_debt(conn, history_.customer.id, user_.full_name);
  } catch (const std::exception& e) {
    show_error(dialog_win(), _("error"),
               _("crm_recalculate_failed", {QString::fromUtf8(e.what())}));
    return;
  }
  // Two kinds of failure are told apart: an exception shows its own text, while a result that is
  // not ok is reported as a customer who no longer exists. In both cases the window stays open and
  // the callback is not run.
  if (!out.ok()) {
    show_error(dialog_win(), _("error"), _("crm_customer_gone"));
    return;
  }
  QWidget* root = dialog_win();
  nudge_direct_sync(root);
  // The account stays open under its box; once the box is dismissed it closes, and the list shows
  // the new figure.
  const auto on_saved = on_saved_;
  // The window can be closed and destroyed while the message is showing, hence the guarded
  // pointer. The callback was copied beforehand and runs even then, so the caller still learns of
  // the new debt.
  QPointer<CustomerDetailsWindow> self(this);
  show_info(root, _("success"), _("crm_recalculate_done", {format_currency(out.debt)}));
  try {
    if (self) self->close_modal();
    if (on_saved) on_saved();
  } catch (const std::exception& e) {
    show_error(root, _("error"), _("crm_recalculate_failed", {QString::fromUtf8(e.what())}));
  }
}

}  // namespace pos
