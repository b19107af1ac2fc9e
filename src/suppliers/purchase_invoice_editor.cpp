/*
 * Lets the user correct a stored purchase invoice: change or remove its lines, add products and
 * alter the paid amount. open() loads the invoice and creates the window only if that worked. The
 * search row fills found_, a pick from it is held in chosen_, and add_to_edit_list() turns that
 * into a new line. The lines widget owns the working values and reports each new sum to the
 * footer. save_edit_purchase() passes the loaded invoice, the edited lines and the paid text on
 * together, then closes the window and starts the sync.
 */
#include "suppliers/purchase_invoice_editor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <exception>

#include "core/colon_label.h"
#include "core/db.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "inventory/logic/purchase_search.h"
#include "suppliers/correction_messages.h"
#include "suppliers/purchase_editor_lines.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/search_list.h"
#include "ui/select_on_focus.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::suppliers {

namespace {

// The width is a least width, so a layout may give the entry more.
QLineEdit* entry(QWidget* parent, const QString& placeholder, int width, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setPlaceholderText(placeholder);
  e->setFont(cairo_font(12));
  e->setMinimumWidth(width);
  ui_style::hold_height(e, 34);
  apply_text_direction(e);
  return e;
}

QLabel* caption(QWidget* parent, const QString& text, int size, bool bold = false) {
  auto* l = new QLabel(text, parent);
  l->setFont(cairo_font(size, bold));
  apply_text_direction(l);
  return l;
}

// Widgets in reading order: from the left edge in English and French, the right in Arabic.
QHBoxLayout* reading_row(QWidget* frame, bool is_ltr) {
  auto* row = new QHBoxLayout(frame);
  row->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  return row;
}

// Infinity and NaN are turned away as well as text that does not parse. A NaN would otherwise pass
// the `*qty <= 0` test in add_to_edit_list(), since every such comparison with NaN is false.
std::optional<double> typed_number(const QString& text) {
  const auto v = parse_amount(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace

// Returns null after showing the reason when the invoice cannot be read or may not be edited, so
// callers must check the result.
PurchaseInvoiceEditor* PurchaseInvoiceEditor::open(QWidget* parent, qint64 ledger_id,
                                                   QString user_name,
                                                   std::function<void()> on_saved) {
  // Declared outside the try so it outlives the connection, which is gone before the window is
  // built.
  LoadPurchaseResult loaded;
  try {
    auto conn = connect_db();
    loaded = load_purchase_for_edit(conn, ledger_id);
  } catch (const std::exception& e) {
    show_error(parent ? parent->window() : nullptr, _(QStringLiteral("error")),
               _(QStringLiteral("suppliers_invoice_read_failed"), {QString::fromUtf8(e.what())}));
    return nullptr;
  }
  // No exception but no purchase either: the loader refused. Its reason and line are put into a
  // CorrectionResult because refusal_text() takes that type.
  if (!loaded.purchase) {
    CorrectionResult why;
    why.refusal = loaded.refusal;
    why.line = loaded.line;
    show_error(parent ? parent->window() : nullptr, _(QStringLiteral("error")),
               _(QStringLiteral("suppliers_invoice_read_failed"), {refusal_text(why)}));
    return nullptr;
  }
  return new PurchaseInvoiceEditor(parent, std::move(*loaded.purchase), std::move(user_name),
                                   std::move(on_saved));
}

// The base class is initialised before any member, so the title can still read `purchase` before
// it is moved into purchase_. The body must use purchase_ only.
PurchaseInvoiceEditor::PurchaseInvoiceEditor(QWidget* parent, PurchaseForEdit purchase,
                                             QString user_name, std::function<void()> on_saved)
    : ModalWindow(parent,
                  _(QStringLiteral("suppliers_edit_invoice_title"), {purchase.supplier_name}), 700,
                  800),
      purchase_(std::move(purchase)),
      user_name_(std::move(user_name)),
      on_saved_(std::move(on_saved)),
      is_ltr_(pos::is_ltr()) {
  setObjectName(QStringLiteral("purchase_invoice_editor"));
  QVBoxLayout* body = content_layout();
  QLabel* header = caption(this,
                           _(QStringLiteral("suppliers_invoice_header"),
                             {purchase_.supplier_name, isolated_dates(purchase_.date)}),
                           16, true);
  header->setObjectName(QStringLiteral("edit_invoice_header"));
  header->setAlignment(Qt::AlignCenter);
  header->setWordWrap(true);
  header->setContentsMargins(0, 10, 0, 10);
  body->addWidget(header);
  body->addWidget(build_search_row());

  lines_ = new PurchaseEditorLines(this, is_ltr_);
  body->addWidget(lines_, 1);
  std::vector<WorkingLine> working;
  for (size_t i = 0; i < purchase_.lines.size(); ++i) {
    const auto& l = purchase_.lines[i].line;
    // `i` ties the working line to its loaded original and stays right when other rows are
    // removed. The stored total is taken over as it is, not recomputed.
    working.push_back({i, l.name, l.barcode, l.qty, l.cost, l.total});
  }
  body->addWidget(build_footer());

  save_btn_ = new QPushButton(ui::caption(_(QStringLiteral("suppliers_save_changes_btn"))), this);
  save_btn_->setObjectName(QStringLiteral("edit_invoice_save_btn"));
  save_btn_->setFont(cairo_font(14, true));
  save_btn_->setAutoDefault(false);
  ui_style::style_button(save_btn_, ColorPair("#720eec"), ColorPair("#5c0bc0"), "white", 8);
  ui_style::hold_height(save_btn_, 40);
  connect(save_btn_, &QPushButton::clicked, this, [this] { save_edit_purchase(); });
  auto* save_wrap = new QWidget(this);
  auto* save_row = new QHBoxLayout(save_wrap);
  save_row->setContentsMargins(20, 10, 20, 10);
  save_row->addWidget(save_btn_);
  body->addWidget(save_wrap);

  results_ = new SearchList(this, is_ltr_);
  connect(results_, &SearchList::chosen, this, [this](int i) { select_product_for_edit(i); });
  // Connected before set_lines() below, whose signal replaces the footer's initial zero: lines of
  // 20 and 5.5 show 25.5.
  connect(lines_, &PurchaseEditorLines::total_changed, this,
          [this](double total) { update_edit_totals(total); });
  lines_->set_lines(std::move(working));
  edit_p_search_->setFocus();
}

QWidget* PurchaseInvoiceEditor::build_search_row() {
  auto* frame = new QWidget(this);
  QHBoxLayout* row = reading_row(frame, is_ltr_);
  row->setContentsMargins(20, 5, 20, 5);
  row->setSpacing(6);
  row->addWidget(caption(frame, _(QStringLiteral("suppliers_product_search_label")), 12));
  edit_p_search_ =
      entry(frame, _(QStringLiteral("suppliers_product_search_placeholder")), 200, "edit_p_search");
  edit_p_qty_ = entry(frame, _(QStringLiteral("quantity")), 70, "edit_p_qty");
  edit_p_cost_ = entry(frame, _(QStringLiteral("price")), 70, "edit_p_cost");
  add_btn_ = new QPushButton(ui::caption(_(QStringLiteral("suppliers_add_item_btn"))), frame);
  add_btn_->setObjectName(QStringLiteral("edit_add_btn"));
  add_btn_->setFont(cairo_font(12, true));
  add_btn_->setAutoDefault(false);
  ui_style::style_button(add_btn_, ColorPair("#2ecc71"), ColorPair("#27ae60"), "white", 6);
  ui_style::hold_height(add_btn_, 34);
  // A set least width stands in for the text's own, so it holds the text too.
  add_btn_->setMinimumWidth(ui_style::width_for_text(add_btn_, 70));
  row->addWidget(edit_p_search_, 1);
  row->addWidget(edit_p_qty_);
  row->addWidget(edit_p_cost_);
  row->addWidget(add_btn_);
  // The filter gives the arrow keys and Return to the results list while it is open.
  edit_p_search_->installEventFilter(this);
  // textEdited fires for the user's typing but not for setText(). Typing therefore drops the
  // earlier pick, which may no longer match the text, while filling in a picked name keeps it.
  connect(edit_p_search_, &QLineEdit::textEdited, this, [this] {
    chosen_.reset();
    on_edit_p_search_change();
  });
  connect(add_btn_, &QPushButton::clicked, this, [this] { add_to_edit_list(); });
  // Return in the quantity or the cost adds the line, the same as the button.
  for (QLineEdit* e : {edit_p_qty_, edit_p_cost_})
    connect(e, &QLineEdit::returnPressed, this, [this] { add_to_edit_list(); });
  return frame;
}

QWidget* PurchaseInvoiceEditor::build_footer() {
  auto* footer = new QFrame(this);
  footer->setObjectName(QStringLiteral("edit_invoice_footer"));
  ui_style::style_panel(footer, ColorPair("#f1f2f6", "#2b2b2b"), 10);
  QHBoxLayout* row = reading_row(footer, is_ltr_);
  row->setContentsMargins(20, 10, 20, 10);
  row->setSpacing(8);
  edit_total_lbl_ = new ArabicLabel(footer);
  edit_total_lbl_->setObjectName(QStringLiteral("edit_total_lbl"));
  edit_total_lbl_->setFont(cairo_font(14, true));
  row->addWidget(edit_total_lbl_);
  // The total grows into the stretch: the paid entry holds to the end edge wherever it is.
  row->addStretch(1);
  row->addSpacing(20);
  row->addWidget(
      caption(footer, colon_label(_(QStringLiteral("suppliers_paid_amount_label"))), 12));
  edit_paid_ent_ = entry(footer, {}, 100, "edit_paid_ent");
  // Starts from the amount paid so far; the save reads this field as text.
  edit_paid_ent_->setText(format_amount_plain(purchase_.old_paid));
  ui::select_all_on_focus(edit_paid_ent_);
  row->addWidget(edit_paid_ent_);
  // A placeholder zero, as the lines are loaded only after the footer exists.
  update_edit_totals(0);
  return footer;
}

QString PurchaseInvoiceEditor::total_text() const { return edit_total_lbl_->text(); }

void PurchaseInvoiceEditor::update_edit_totals(double total) {
  edit_total_lbl_->configure(
      _(QStringLiteral("suppliers_total_amount_label"), {format_currency(total)}));
}

void PurchaseInvoiceEditor::on_edit_p_search_change() {
  const QString text = edit_p_search_->text();
  if (text.isEmpty()) {
    results_->close_list();
    return;
  }
  // Filled apart from found_, so a failed query leaves the earlier results matching the rows still
  // on screen.
  std::vector<inventory::PurchaseProduct> rows;
  try {
    auto conn = connect_db();
    rows = inventory::search_purchase_products(conn, text);
  } catch (const std::exception& e) {
    // This runs on each edit of the text, so a failure is only logged and typing goes on without a
    // message box.
    std::fprintf(stderr, "Error searching products: %s\n", e.what());
    return;
  }
  // found_ and the texts are filled in step, so list row i is found_[i]. The row shows the name
  // for the current language, while found_ keeps p.name, which goes into the field on a pick.
  found_.clear();
  QStringList texts;
  for (const auto& p : rows) {
    found_.push_back({p.barcode, p.name, p.cost});
    texts << p.display_name(translator().current_language());
  }
  if (texts.isEmpty()) {
    results_->close_list();
    return;
  }
  // Clear of the quantity and cost to fill next, and of the lines' own, each a click away.
  QList<QWidget*> kept{edit_p_qty_, edit_p_cost_, add_btn_};
  // Collected anew for each search because lines come and go between searches, and their widgets
  // with them.
  for (int i = 0; i < lines_->row_count(); ++i)
    kept << lines_->qty_entry(i) << lines_->cost_entry(i) << lines_->remove_button(i);
  results_->keep_to_field(kept);
  results_->show_rows(edit_p_search_, texts);
}

void PurchaseInvoiceEditor::select_product_for_edit(int index) {
  // Guards against an index outside the current results, and comes before the cast that would turn
  // a negative one into a huge value.
  if (index < 0 || index >= static_cast<int>(found_.size())) return;
  chosen_ = found_[static_cast<size_t>(index)];
  // setText() emits no textEdited, so chosen_ survives and no new search starts.
  edit_p_search_->setText(chosen_->name);
  edit_p_cost_->setText(format_amount_plain(chosen_->cost));
  results_->close_list();
  // The cost is already filled in from the product, which leaves the quantity to type.
  edit_p_qty_->setFocus();
}

void PurchaseInvoiceEditor::add_to_edit_list() {
  const QString typed = edit_p_search_->text();
  const auto qty = typed_number(edit_p_qty_->text());
  const auto cost = typed_number(edit_p_cost_->text());
  // The quantity must be above zero, while a cost of 0 is accepted, as for goods received free.
  if (typed.trimmed().isEmpty() || !qty || !cost || *qty <= 0) {
    show_warning(dialog_win(), _(QStringLiteral("warning")),
                 _(QStringLiteral("suppliers_invalid_item_data")));
    return;
  }
  // A picked product is used directly. Without one, the typed text is looked up in the database,
  // so a product can be added without using the list.
  std::optional<PickedProduct> product = chosen_;
  if (!product) {
    try {
      auto conn = connect_db();
      product = product_for_added_line(conn, typed);
    } catch (const std::exception& e) {
      show_error(dialog_win(), _(QStringLiteral("error")), QString::fromUtf8(e.what()));
      return;
    }
  }
  // A line needs a product: a name that matches none would move no stock.
  if (!product) {
    show_warning(dialog_win(), _(QStringLiteral("warning")),
                 _(QStringLiteral("suppliers_product_unknown"), {typed.trimmed()}));
    return;
  }
  // The empty first field marks the line as added and not loaded. Its total is worked out here: 4
  // at 2.5 gives 10.
  lines_->add_line({std::nullopt, product->name, product->barcode, *qty, *cost, *qty * *cost});
  edit_p_search_->clear();
  edit_p_qty_->clear();
  edit_p_cost_->clear();
  // clear() emits no textEdited either, so the pick has to be dropped by hand.
  chosen_.reset();
  results_->close_list();
  edit_p_search_->setFocus();
}

void PurchaseInvoiceEditor::save_edit_purchase() {
  // Read once, so a refusal message quotes the same text that was handed to the save.
  const QString paid = edit_paid_ent_->text();
  CorrectionResult result;
  try {
    // The `suppliers::` prefix is needed: inside the class the plain name finds this method, not
    // the free function. The connection is passed as a function for the callee to call, and an
    // exception thrown while opening it there lands in the catch below unless handled earlier.
    result = suppliers::save_edit_purchase([] { return connect_db(); },
                                           {purchase_, lines_->edited_lines(), paid, user_name_});
  } catch (const std::exception& e) {
    show_save_failure(dialog_win(), e.what());
    return;
  }
  // A refusal keeps the window and all entries as they are, so the user can correct them and save
  // again.
  if (result.refusal) {
    show_refusal(dialog_win(), result, paid);
    return;
  }
  // Stored: the editor closes at once, so a second press cannot save the edit again.
  QWidget* owner = dialog_win();
  // Copied, like the window and the notice, so the steps after close_modal() do not read this
  // editor's members.
  auto on_saved = on_saved_;
  const CloudNotice notice = result.notice;
  results_->close_list();
  close_modal();
  // The sync host is looked up from the owner window, since the editor is already closed. A direct
  // sync is triggered for any stored edit, and the notice decides which further push follows.
  with_direct_sync_host(owner, [notice](DirectSyncHost& host) {
    host.trigger_direct_sync();
    if (notice == CloudNotice::PushReceipts) host.push_pending_purchase_receipts();
    if (notice == CloudNotice::LedgerRowChanged) host.push_purchase_edits();
  });
  show_info(owner, _(QStringLiteral("success")), _(QStringLiteral("suppliers_purchase_updated")));
  // Runs after the message call returns; an empty callback is skipped, as calling it would throw.
  if (on_saved) on_saved();
}

bool PurchaseInvoiceEditor::eventFilter(QObject* watched, QEvent* event) {
  // Keys are taken over only while the list is open; otherwise the field and the window handle
  // them as usual.
  if (watched == edit_p_search_ && event->type() == QEvent::KeyPress && results_->is_open()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int n = static_cast<int>(results_->row_texts().size());
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      results_->set_highlight(
          inventory::step_highlight(results_->highlighted(), n, key == Qt::Key_Down));
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Return is consumed even when it yields no choice, so it does not travel on to the field or
      // the window while the list is open.
      if (const auto i = inventory::return_choice(results_->highlighted(), n))
        select_product_for_edit(*i);
      return true;
    }
  }
  return ModalWindow::eventFilter(watched, event);
}

}  // namespace pos::suppliers
