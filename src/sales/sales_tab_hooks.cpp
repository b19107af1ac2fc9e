// The shifts and top-up dialogs as far as the sales screen needs them to work on its own.
// The cart, checkout, held orders, quick-add and returns live in their own files.
#include "sales/sales_tab.h"

namespace pos::sales {

void SalesTab::open_cash_register_dialog() {}

void SalesTab::show_shift_history_dialog() {}

void SalesTab::open_flexy_dialog() {}

}  // namespace pos::sales
