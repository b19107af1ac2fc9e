// The shift and top-up dialogs of the sales screen.
// The cart, checkout, held orders, quick-add and returns live in their own files.
#include <QLineEdit>

#include "sales/sales_tab.h"
#include "sales/shift_dialogs.h"

namespace pos::sales {

ShiftDialogs* SalesTab::shift_dialogs() {
  if (!shift_dialogs_) {
    const QPointer<QLineEdit> entry(barcode_entry);
    shift_dialogs_ =
        new ShiftDialogs(this, user_data.id ? std::optional<qint64>(user_data.id) : std::nullopt,
                         employee_name(), [entry] {
                           if (entry) entry->setFocus();
                         });
  }
  return shift_dialogs_;
}

void SalesTab::open_cash_register_dialog() { shift_dialogs()->open_cash_register_dialog(); }

void SalesTab::show_shift_history_dialog() { shift_dialogs()->show_shift_history_dialog(); }

void SalesTab::open_flexy_dialog() {}

}  // namespace pos::sales
