/*
 * Lets the user pick the visible columns of the customer table and stores the ones left unticked.
 */
#include "customers/customers_columns_dialog.h"

#include "core/translator.h"
#include "customers/logic/table_settings.h"
#include "ui/message_box.h"

namespace pos {

namespace {

// The setting lists hidden columns, so the tick is its negation: a key missing from the set starts
// ticked.
std::vector<ColumnChoice> choices() {
  const QSet<QString> hidden = customers::load_hidden_columns();
  std::vector<ColumnChoice> out;
  for (const customers::ColumnDef& def : customers::customer_column_defs()) {
    out.push_back(
        {def.key, _(def.heading_key), !hidden.contains(def.key), customers::always_shown(def.key)});
  }
  return out;
}

}  // namespace

CustomersColumnsDialog::CustomersColumnsDialog(QWidget* parent)
    : ColumnsDialog(parent, _(QStringLiteral("crm_columns_dialog_title")),
                    _(QStringLiteral("crm_columns_dialog_header")), choices(), is_ltr()) {
  connect(this, &ColumnsDialog::save_requested, this, &CustomersColumnsDialog::_save);
}

void CustomersColumnsDialog::_save() {
  try {
    customers::save_hidden_columns(unticked());
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("crm_columns_save_failed"), {QString::fromUtf8(e.what())}));
    // Leaves the dialog open with its ticks, so the save can be tried again.
    return;
  }
  // Sent only once the choice is stored, and before the dialog closes.
  emit saved();
  close_modal();
}

}  // namespace pos
