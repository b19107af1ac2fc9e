/*
 * Fills the shared columns dialog with the product columns and the stored choice, and writes the
 * unticked ones back when saving is requested.
 */
#include "products/products_columns_dialog.h"

#include "core/translator.h"
#include "products/logic/table_prefs.h"

namespace pos::products {

namespace {

// Runs while the base class is being constructed, so it is a free function that needs no dialog
// object.
std::vector<ColumnChoice> choices() {
  const QSet<QString> hidden = load_hidden_columns();
  std::vector<ColumnChoice> out;
  for (const ColumnDef& def : column_defs()) {
    const QString key = QString::fromLatin1(def.key);
    out.push_back({key, _(QString::fromLatin1(def.heading_key)), !hidden.contains(key),
                   key == QLatin1String("name")});
  }
  return out;
}

}  // namespace

ProductsColumnsDialog::ProductsColumnsDialog(QWidget* parent, bool is_ltr)
    : ColumnsDialog(parent, _(QStringLiteral("pt_columns_dialog_title")),
                    _(QStringLiteral("pt_columns_dialog_header")), choices(), is_ltr) {
  connect(this, &ColumnsDialog::save_requested, this, &ProductsColumnsDialog::_save);
}

void ProductsColumnsDialog::_save() {
  // A failed store leaves the stored choice, which the table then shows: nothing is lost.
  store_hidden_columns(unticked());
  // Sent before closing, so directly connected listeners run while the dialog is still open.
  emit saved();
  close_modal();
}

}  // namespace pos::products
