/*
 * Builds the suppliers page, with a header showing the total debt above a management tab and a
 * purchase log tab, and connects their signals to dialogs and database work. The name selected in
 * the management bar is the shared state: it decides whether a refresh shows one supplier's
 * history or the whole log. Dialogs report back through callbacks that reload the history and then
 * the total debt. Those callbacks hold a QPointer to the page, because they may run after it is
 * gone. Corrections start from a bill's details window and end in after_correction.
 */
#include "suppliers/suppliers_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "suppliers/bill_details_window.h"
#include "suppliers/correction_messages.h"
#include "suppliers/edit_supplier_dialog.h"
#include "suppliers/edit_transaction_window.h"
#include "suppliers/logic/purchase_corrections.h"
#include "suppliers/logic/supplier_writes.h"
#include "suppliers/management_bar.h"
#include "suppliers/payment_dialog.h"
#include "suppliers/purchase_invoice_editor.h"
#include "suppliers/purchase_log_view.h"
#include "ui/add_supplier_window.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/page_frame.h"
#include "ui/tab_sides.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::suppliers {

SuppliersTab::SuppliersTab(QWidget* parent, std::optional<UserData> user_data,
                           CloudRefresh cloud_refresh)
    : QFrame(parent),
      user_data_(std::move(user_data)),
      cloud_refresh_(std::move(cloud_refresh)),
      is_ltr_(pos::is_ltr()) {
  set_page_background(this, "suppliers_tab");
  _init_live_scaling(1366);
  // The same registrar goes to the bar and the log, so their widgets follow this page's scale.
  const ComponentScaling scaling = scale_registrar();

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(build_header());

  tab_view_ = new QTabWidget(this);
  tab_view_->setObjectName(QStringLiteral("suppliers_tab_view"));
  tab_view_->tabBar()->setFont(cairo_font(12, true));
  auto* management_page = new QWidget(tab_view_);
  auto* management_column = new QVBoxLayout(management_page);
  management_column->setContentsMargins(0, 10, 0, 0);
  management_ = new ManagementBar(management_page, this, is_ltr_, scaling.widget);
  management_column->addWidget(management_);
  management_column->addStretch(1);
  tab_view_->addTab(management_page, ui::caption(_(QStringLiteral("suppliers_tab_management"))));
  log_ = new PurchaseLogView(tab_view_, is_ltr_, scaling.widget);
  tab_view_->addTab(log_, ui::caption(_(QStringLiteral("suppliers_tab_purchase_log"))));
  ui::start_tabs_on_reading_side(tab_view_);
  auto* tabs_wrap = new QWidget(this);
  auto* tabs_row = new QHBoxLayout(tabs_wrap);
  tabs_row->setContentsMargins(20, 0, 20, 20);
  tabs_row->addWidget(tab_view_);
  page->addWidget(tabs_wrap, 1);

  // Connected after both tabs are added, so the currentChanged that QTabWidget emits for its first
  // page does not reach this handler.
  connect(tab_view_, &QTabWidget::currentChanged, this, [this] { management_->close_results(); });
  connect(management_, &ManagementBar::history_requested, this,
          [this] { load_supplier_history(); });
  connect(management_, &ManagementBar::pay_requested, this, [this] { payment_window(); });
  connect(management_, &ManagementBar::edit_requested, this, [this] { edit_supplier_window(); });
  connect(management_, &ManagementBar::add_requested, this, [this] { add_supplier_window(); });
  connect(management_, &ManagementBar::recalc_requested, this,
          [this] { recalculate_all_balances(); });
  connect(log_, &PurchaseLogView::refresh_requested, this,
          [this] { manual_refresh_purchase_log(); });
  connect(log_, &PurchaseLogView::details_requested, this,
          [this](const LedgerDisplayRow& row) { show_bill_details_refactored(row); });
  // A text step also reloads the rows from the database, through the same choice between one
  // supplier and all of them as any other refresh.
  connect(log_, &PurchaseLogView::font_step_changed, this, [this] { refresh_history_view(); });
  // Comes last, when the log and its connections are in place; the rows arrive later from a
  // background job.
  load_all_suppliers_history();
}

QWidget* SuppliersTab::build_header() {
  auto* header = new QWidget(this);
  auto* row = new QHBoxLayout(header);
  row->setDirection(is_ltr_ ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  row->setContentsMargins(20, 20, 20, 20);
  auto* title = new QLabel(_(QStringLiteral("suppliers_title")), header);
  title->setObjectName(QStringLiteral("header_title_lbl"));
  title->setFont(cairo_font(24, true));
  apply_text_direction(title);
  _register_scale(title, std::nullopt, std::nullopt, 24, QStringLiteral("Cairo"), true);
  row->addWidget(title);
  row->addStretch(1);
  total_debt_all_ = new ArabicLabel(header);
  total_debt_all_->setObjectName(QStringLiteral("total_debt_all"));
  total_debt_all_->setFont(cairo_font(18, true));
  ui_style::set_text_color(total_debt_all_, ColorPair("#e74c3c"));
  _register_scale(total_debt_all_, std::nullopt, std::nullopt, 18, QStringLiteral("Cairo"), true);
  row->addWidget(total_debt_all_);
  row->addSpacing(20);
  // Needs total_debt_all_, so it runs once the label has been created.
  update_total_debt();
  return header;
}

void SuppliersTab::update_total_debt() {
  total_debt_all_->configure(
      _(QStringLiteral("suppliers_total_debt"), {format_currency(total_suppliers_debt())}));
}

// With nothing selected this returns silently, unlike the payment and edit actions, which warn.
// The debt is read before anything on screen changes, so a failed read leaves the bar, the log and
// the current tab as they were. A name that finds no supplier shows a debt of 0, and its ledger is
// still loaded.
void SuppliersTab::load_supplier_history() {
  const QString name = management_->selected_name();
  if (name.isEmpty()) return;
  double debt = 0;
  try {
    auto conn = connect_db();
    if (const auto supplier = find_supplier(conn, name)) debt = supplier->debt;
  } catch (const std::exception& e) {
    show_error(this, _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    return;
  }
  management_->show_debt(debt);
  log_->load_supplier_history(name);
  // The load is only started by now, so the log tab may open on the previous rows until the page
  // arrives.
  tab_view_->setCurrentWidget(log_);
}

void SuppliersTab::load_all_suppliers_history() { log_->load_all_suppliers_history(); }

// With a supplier selected this also refreshes the debt in the bar and brings the log tab to the
// front; without one the current tab stays.
void SuppliersTab::refresh_history_view() {
  if (management_->selected_name().isEmpty()) {
    load_all_suppliers_history();
  } else {
    load_supplier_history();
  }
}

void SuppliersTab::payment_window() {
  const QString name = management_->selected_name();
  if (name.isEmpty()) {
    show_warning(this, _(QStringLiteral("warning")),
                 _(QStringLiteral("suppliers_select_first_warning")));
    return;
  }
  // A raw this would dangle if the page were destroyed before the dialog calls back; the QPointer
  // turns null instead.
  QPointer<SuppliersTab> self(this);
  new PaymentDialog(this, name, user_data_, [self] {
    if (!self) return;
    self->load_supplier_history();
    self->update_total_debt();
  });
}

void SuppliersTab::edit_supplier_window() {
  const QString name = management_->selected_name();
  if (name.isEmpty()) {
    show_warning(this, _(QStringLiteral("warning")),
                 _(QStringLiteral("suppliers_select_first_warning")));
    return;
  }
  // The record is read again when the dialog is asked for, so it starts from the stored values. A
  // failed read and a missing supplier give different messages, and neither opens the dialog.
  std::optional<SupplierRecord> supplier;
  try {
    auto conn = connect_db();
    supplier = find_supplier(conn, name);
  } catch (const std::exception& e) {
    show_error(this, _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    return;
  }
  if (!supplier) {
    show_error(this, _(QStringLiteral("error")), _(QStringLiteral("suppliers_not_found")));
    return;
  }
  QPointer<SuppliersTab> self(this);
  new EditSupplierDialog(this, *supplier, user_data_, [self](const QString& new_name) {
    if (!self) return;
    // Must come before the reload, which takes its name from the selection. After a rename from
    // "North" to "North Trade", the old selection would look up "North", find nobody and show a
    // debt of 0.
    self->management_->set_selected_name(new_name);
    self->load_supplier_history();
    self->update_total_debt();
  });
}

void SuppliersTab::add_supplier_window() {
  QPointer<SuppliersTab> self(this);
  open_add_supplier_window(this, user_data_, [self](const QString& name) {
    if (!self) return;
    // The new supplier becomes the selection, so the reload below shows that supplier's history
    // and debt.
    self->management_->set_selected_name(name);
    self->load_supplier_history();
    self->update_total_debt();
  });
}

void SuppliersTab::recalculate_all_balances() {
  try {
    auto conn = connect_db();
    // The qualifier is needed: the member of the same name hides the free function, and an
    // unqualified call would not compile. The connection ends with the try block, before the sync
    // nudge and the reload.
    suppliers::recalculate_all_balances(conn);
  } catch (const std::exception& e) {
    show_error(this, _(QStringLiteral("error")),
               _(QStringLiteral("suppliers_recalc_failed"), {QString::fromUtf8(e.what())}));
    return;
  }
  nudge_direct_sync(this);
  show_info(this, _(QStringLiteral("success")), _(QStringLiteral("suppliers_recalc_success")));
  refresh_history_view();
}

// Reloads the whole log once, either now or when a sync cycle ends. If cloud_refresh_ is set and
// returns true, after_sync does the loading; if it returns false or throws, the load happens at
// once and the direct sync host is not tried. The host is asked only when no cloud_refresh_ was
// given, and with neither of them started stays false. A selected supplier stays selected, but the
// log shows all suppliers.
void SuppliersTab::manual_refresh_purchase_log() {
  QPointer<SuppliersTab> self(this);
  auto after_sync = [self] {
    if (self) self->load_all_suppliers_history();
  };
  bool started = false;
  try {
    if (cloud_refresh_) {
      started = cloud_refresh_(after_sync);
    } else if (DirectSyncHost* host = direct_sync_host(this)) {
      started = host->sync_products(after_sync);
    }
  } catch (...) {
    started = false;
  }
  // Without a cycle nothing would call back: the local ledger is shown at once.
  if (!started) load_all_suppliers_history();
}

void SuppliersTab::show_bill_details_refactored(const LedgerDisplayRow& row) {
  auto* win = new BillDetailsWindow(this, row, is_ltr_);
  // Copied because row refers to an element of the log's records_, which a reload clears while the
  // bill is still open.
  const LedgerRow ledger = row.row;
  connect(win, &BillDetailsWindow::edit_requested, this, [this, win, ledger] {
    // _open_edit_from_details: the bill closes before the editor opens.
    win->close_modal();
    if (is_purchase_type(ledger.type)) {
      edit_purchase_window(ledger);
    } else {
      edit_transaction_window(ledger);
    }
  });
  // The bill stays open and is passed along, so it closes only once the deletion has gone through;
  // an edit closes it first.
  connect(win, &BillDetailsWindow::delete_requested, this,
          [this, win, ledger] { delete_purchase_invoice(ledger, win); });
}

QString SuppliersTab::user_name() const { return author_name(user_data_); }

// Shared ending of purchase edits, transaction edits and deletions, all of which can change a
// supplier's debt.
void SuppliersTab::after_correction() {
  refresh_history_view();
  update_total_debt();
}

void SuppliersTab::edit_purchase_window(const LedgerRow& row) {
  QPointer<SuppliersTab> self(this);
  // The returned pointer is not kept, since a purchase that cannot be read gives null after the
  // reason has been shown.
  PurchaseInvoiceEditor::open(this, row.id, user_name(), [self] {
    if (self) self->after_correction();
  });
}

void SuppliersTab::edit_transaction_window(const LedgerRow& row) {
  QPointer<SuppliersTab> self(this);
  new EditTransactionWindow(this, row, user_name(), [self] {
    if (self) self->after_correction();
  });
}

// Leaves in three ways without deleting: the user says no, an exception is shown as a save
// failure, or the result carries a refusal with its own message. In each case the bill stays open
// and nothing is synced or reloaded. win may be null, in which case there is no window to close.
void SuppliersTab::delete_purchase_invoice(const LedgerRow& row, ModalWindow* win) {
  if (!ask_yes_no(this, _(QStringLiteral("warning")),
                  _(QStringLiteral("suppliers_confirm_delete_invoice")))) {
    return;
  }
  CorrectionResult result;
  try {
    // Passes a function that opens a connection, not an open one, so the deletion logic decides
    // when to connect.
    result = suppliers::delete_purchase_invoice([] { return connect_db(); }, {row, user_name()});
  } catch (const std::exception& e) {
    show_save_failure(this, e.what());
    return;
  }
  if (result.refusal) {
    show_refusal(this, result);
    return;
  }
  if (win) win->close_modal();
  // Taken out as a plain bool so that the lambda need not capture the whole result. The sync is
  // triggered after each deletion, but purchase deletions are pushed only when the result's notice
  // is Tombstone.
  const bool tombstone = result.notice == CloudNotice::Tombstone;
  with_direct_sync_host(this, [tombstone](DirectSyncHost& host) {
    host.trigger_direct_sync();
    if (tombstone) host.push_purchase_deletions();
  });
  show_info(this, _(QStringLiteral("success")), _(QStringLiteral("suppliers_invoice_deleted")));
  after_correction();
}

// A resize refits the rows already loaded and runs no query, whereas a text step also reloads
// them.
void SuppliersTab::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // The mixin has applied the new scale by now; the log adds its text-size step to it.
  log_->set_scale(_scale_current);
}

void SuppliersTab::hideEvent(QHideEvent* event) {
  // currentChanged covers only a switch between the two tabs; this closes the results when the
  // whole page is hidden.
  management_->close_results();
  QFrame::hideEvent(event);
}

}  // namespace pos::suppliers
