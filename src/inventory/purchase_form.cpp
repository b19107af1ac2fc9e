#include "inventory/purchase_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/db.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "inventory/entry_row.h"
#include "inventory/inventory_style.h"
#include "inventory/logic/purchase_store.h"
#include "inventory/ocr/ocr_import.h"
#include "inventory/purchase_footer.h"
#include "inventory/purchase_lines.h"
#include "inventory/supplier_row.h"
#include "ui/direct_sync_host.h"
#include "ui/message_box.h"
#include "ui/search_list.h"

namespace pos::inventory {

PurchaseForm::PurchaseForm(QWidget* parent, bool is_ltr, std::optional<UserData> user,
                           const ComponentScaling& scale)
    : QWidget(parent), user_(std::move(user)) {
  setObjectName(QStringLiteral("tab_purchases"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 6, 10, 6);
  layout->setSpacing(6);
  supplier_ = new SupplierRow(this, this, is_ltr, user_, scale.widget);
  entry_ = new EntryRow(this, this, is_ltr, _(QStringLiteral("inv_default_unit")), scale.widget);
  lines_ = new PurchaseLinesList(this, is_ltr, scale.widget);
  lines_->setMinimumHeight(120);
  footer_ = new PurchaseFooter(this, is_ltr, scale.widget);
  layout->addWidget(supplier_);
  layout->addWidget(entry_);
  layout->addWidget(lines_, 1);
  layout->addWidget(footer_);

  entry_->set_supplier_source([this] { return supplier_->supplier_text(); });
  if (is_plugin_enabled(QStringLiteral("invoice_ocr"))) {
    ocr_ = new OcrImport(
        entry_, [this] { return supplier_->supplier_text(); },
        _(QStringLiteral("inv_default_unit")),
        [this](const ocr::OcrMatchResult& result) { _add_ocr_items(result); });
    entry_->set_import_button(ocr_->button());
    scaled(scale.widget, ocr_->button(), 36, 12, true);
    connect(ocr_, &OcrImport::supplier_missing, this, [this] { supplier_->entry()->setFocus(); });
  }
  // The supplier's suggestions open clear of the product row the keeper goes on to.
  supplier_->results()->keep_to_field(entry_->next_fields() << entry_->search_entry(),
                                      SearchList::Width::Rows);
  connect(supplier_, &SupplierRow::debt_changed, this, &PurchaseForm::update_debt_calculation);
  connect(supplier_, &SupplierRow::chosen, this, [this] { entry_->search_entry()->setFocus(); });
  connect(entry_, &EntryRow::supplier_missing, this, [this] { supplier_->entry()->setFocus(); });
  connect(entry_, &EntryRow::add_requested, this, &PurchaseForm::add_to_purchase_list);
  connect(lines_, &PurchaseLinesList::lines_changed, this, &PurchaseForm::update_debt_calculation);
  connect(lines_, &PurchaseLinesList::edit_requested, this, &PurchaseForm::edit_line);
  connect(footer_, &PurchaseFooter::paid_edited, this, &PurchaseForm::update_debt_calculation);
  connect(footer_, &PurchaseFooter::save_requested, this, &PurchaseForm::save_inventory);
}

void PurchaseForm::add_to_purchase_list() {
  const EntryResult r = make_purchase_line(entry_->purchase_entry());
  if (r.refusal) {
    switch (*r.refusal) {
      case EntryRefusal::NoSupplier:
        show_warning(window(), _(QStringLiteral("warning")),
                     _(QStringLiteral("inv_select_supplier_short")));
        supplier_->entry()->setFocus();
        return;
      case EntryRefusal::NoProduct:
        show_warning(window(), _(QStringLiteral("warning")),
                     _(QStringLiteral("inv_select_product_first")));
        entry_->search_entry()->setFocus();
        return;
      case EntryRefusal::BadExpiry:
        show_warning(window(), _(QStringLiteral("warning")),
                     _(QStringLiteral("pt_invalid_expiry_date")));
        entry_->expiry_entry()->setFocus();
        return;
      case EntryRefusal::BadNumber: {
        QString field = _(r.field);
        while (field.endsWith(QLatin1Char(':'))) field.chop(1);
        show_error(window(), _(QStringLiteral("error")),
                   _(QStringLiteral("inv_check_data_error"),
                     {field + QStringLiteral(": \"") + r.text + QLatin1Char('"')}));
        return;
      }
    }
  }
  lines_->add_line(*r.line);
  entry_->reset_after_add();
}

void PurchaseForm::_add_ocr_items(const ocr::OcrMatchResult& result) {
  const int before = lines_->count();
  {
    // The figures follow once, after the last line.
    const QSignalBlocker quiet(lines_);
    try {
      for (const PurchaseLine& line : result.lines) lines_->add_line(line);
    } catch (...) {
      while (lines_->count() > before) lines_->delete_row_frame(lines_->count() - 1);
      throw;
    }
  }
  update_debt_calculation();
}

void PurchaseForm::edit_line(const PurchaseLine& line) { entry_->load_line(line); }

void PurchaseForm::update_debt_calculation() {
  const double total = purchase_total(lines_->lines());
  // The previous debt as the label shows it, so the preview agrees with what the user reads.
  const double previous = parse_previous_debt(supplier_->prev_debt_label()->text());
  footer_->show_figures(total, preview_new_debt(previous, total, footer_->paid_text()));
}

void PurchaseForm::save_inventory() {
  PurchaseRequest request;
  request.lines = lines_->lines();
  request.supplier_text = supplier_->supplier_text();
  request.supplier_id = supplier_->chosen_id();
  request.paid_text = footer_->paid_text();
  request.user = user_;
  SavePurchaseResult result;
  try {
    result = save_purchase([] { return connect_db(); }, request);
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")), QString::fromUtf8(e.what()));
    return;
  }
  if (result.refusal) {
    switch (*result.refusal) {
      case PurchaseRefusal::EmptyList:
        show_warning(window(), _(QStringLiteral("warning")), _(QStringLiteral("inv_empty_list")));
        return;
      case PurchaseRefusal::NoSupplier:
        show_warning(window(), _(QStringLiteral("warning")),
                     _(QStringLiteral("inv_select_supplier_short")));
        supplier_->entry()->setFocus();
        return;
      case PurchaseRefusal::InvalidPaid:
        show_warning(window(), _(QStringLiteral("warning")),
                     _(QStringLiteral("inv_paid_invalid"), {footer_->paid_text()}));
        footer_->paid_entry()->setFocus();
        return;
      case PurchaseRefusal::ProductGone:
        show_error(
            window(), _(QStringLiteral("error")),
            _(QStringLiteral("inv_product_gone"), {result.line_index + 1, result.line_name}));
        return;
      case PurchaseRefusal::AmountOutOfRange:
        show_warning(window(), _(QStringLiteral("warning")),
                     _(QStringLiteral("amount_out_of_range")));
        return;
    }
  }
  // Stored: the form empties at once, so a second press cannot save the purchase twice.
  lines_->clear();
  footer_->reset();
  supplier_->reset();
  update_debt_calculation();
  entry_->search_entry()->clearFocus();
  supplier_->entry()->setFocus();
  with_direct_sync_host(this, [](DirectSyncHost& host) {
    host.trigger_direct_sync();
    host.push_pending_purchase_receipts();
  });
  show_info(window(), _(QStringLiteral("success")), _(QStringLiteral("inv_saved_success")));
  try {
    emit purchase_saved();
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("inv_saved_refresh_failed"), {QString::fromUtf8(e.what())}));
  }
}

}  // namespace pos::inventory
