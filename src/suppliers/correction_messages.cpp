/*
 * Turns the outcome of a refused or failed correction into a translated message and picks the box
 * for it. show_refusal takes its wording from refusal_text and decides only between warning and
 * error. show_save_failure is for exceptions, which carry no refusal.
 */
#include "suppliers/correction_messages.h"

#include "core/translator.h"
#include "ui/message_box.h"

namespace pos::suppliers {

// Returns an empty text when nothing was refused. Line refusals insert result.line, while `typed`
// is used only for InvalidPaid and InvalidAmount: typing "12x" as the paid amount puts "12x" into
// the message.
QString refusal_text(const CorrectionResult& result, const QString& typed) {
  if (!result.refusal) return {};
  switch (*result.refusal) {
    case CorrectionRefusal::NotFound:
      return _(QStringLiteral("suppliers_transaction_gone"));
    case CorrectionRefusal::ChangedSinceOpened:
    case CorrectionRefusal::IsPurchase:
      return _(QStringLiteral("suppliers_changed_since_opened"));
    case CorrectionRefusal::UnreadableLine:
      return _(QStringLiteral("suppliers_line_unreadable"), {result.line});
    case CorrectionRefusal::UnreadableNote:
      return _(QStringLiteral("suppliers_note_unreadable"));
    case CorrectionRefusal::NoSupplier:
      return _(QStringLiteral("suppliers_no_supplier_row"));
    case CorrectionRefusal::InvalidPaid:
      return _(QStringLiteral("suppliers_paid_not_number"), {typed});
    case CorrectionRefusal::InvalidValue:
      return _(QStringLiteral("suppliers_line_value_invalid"), {result.line});
    case CorrectionRefusal::NegativeQty:
      return _(QStringLiteral("suppliers_line_negative_qty"), {result.line});
    case CorrectionRefusal::UnknownProduct:
      return _(QStringLiteral("suppliers_product_unknown"), {result.line});
    case CorrectionRefusal::InvalidAmount:
      return _(QStringLiteral("suppliers_amount_not_number"), {typed});
  }
  return {};
}

void show_refusal(QWidget* owner, const CorrectionResult& result, const QString& typed) {
  const QString text = refusal_text(result, typed);
  // A missing refusal is read as NotFound and would open an error box with an empty text, so call
  // this only when a refusal is set. A refusal not listed here is shown as an error.
  switch (result.refusal.value_or(CorrectionRefusal::NotFound)) {
    case CorrectionRefusal::InvalidPaid:
    case CorrectionRefusal::InvalidValue:
    case CorrectionRefusal::NegativeQty:
    case CorrectionRefusal::UnknownProduct:
    case CorrectionRefusal::InvalidAmount:
      show_warning(owner, _(QStringLiteral("warning")), text);
      return;
    default:
      show_error(owner, _(QStringLiteral("error")), text);
  }
}

void show_save_failure(QWidget* owner, const char* what) {
  show_error(owner, _(QStringLiteral("error")),
             _(QStringLiteral("crm_save_failed"), {QString::fromUtf8(what)}));
}

}  // namespace pos::suppliers
