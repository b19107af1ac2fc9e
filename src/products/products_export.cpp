/*
 * Exports the products list to a spreadsheet in two stages. First the rows the table already holds
 * are copied together with its columns and headings; then a background job reads the remaining
 * rows, computes the layout and writes the file. The highest key copied in the first stage is
 * where the second starts reading. Progress, success and failure come back through the callbacks
 * given to the job, which update or close the progress dialog.
 */
#include "products/products_export.h"

#include <QDateTime>
#include <algorithm>

#include "core/clock.h"
#include "core/translator.h"
#include "products/logic/product_export.h"
#include "products/logic/table_prefs.h"
#include "products/products_table.h"
#include "products/tools_progress_dialog.h"
#include "ui/custom_tree_table.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"

namespace pos::products {

namespace {

// Rows read per statement for the part of the list the table has not read yet.
constexpr int kReadRows = 5000;

ExportRow export_row(const ProductRow& row, Unit unit, const QString& lang) {
  return {row_cells(row, unit, lang), row.piece.image};
}

}  // namespace

ProductsExporter::ProductsExporter(QWidget* page, ProductsTable* table, QString lang)
    : QObject(page),
      page_(page),
      table_(table),
      lang_(std::move(lang)),
      job_(this, QStringLiteral("Error exporting products: ")) {}

ToolsProgressDialog* ProductsExporter::progress_dialog() const { return progress_; }

void ProductsExporter::close_progress() {
  // The QPointer turns null once the dialog is deleted, so closing after that does nothing.
  if (progress_) progress_->close_modal();
}

void ProductsExporter::export_products() {
  if (running()) return;
  CustomTreeTable* view = table_->table();
  const QStringList ids = view->get_children();
  if (ids.isEmpty()) {
    show_warning(page_->window(), _(QStringLiteral("warning")),
                 _(QStringLiteral("pt_export_empty")));
    return;
  }
  const QString suggested = QStringLiteral("products_") +
                            clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                            QStringLiteral(".xlsx");
  QString path = ask_save_path(page_->window(), _(QStringLiteral("pt_export_title")), suggested,
                               file_filter(FileKind::Excel));
  if (path.isEmpty()) return;
  // "list" becomes "list.xlsx" and "list.XLSX" is kept, but "list.xls" becomes "list.xls.xlsx".
  if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");

  // What the table shows now, taken here: the worker never touches the table.
  ExportTable table;
  table.columns = view->columns();
  table.shown = view->displaycolumns();
  for (const ColumnDef& def : column_defs())
    table.headings.insert(QString::fromLatin1(def.key), _(QString::fromLatin1(def.heading_key)));
  table.sheet_title = _(QStringLiteral("product"));
  table.no_image_text = _(QStringLiteral("pt_no_image"));
  qint64 last_key = 0;
  for (const QString& id : ids) {
    const ProductRecord* record = table_->record(id);
    if (!record) continue;
    table.rows.push_back(export_row(record->row, record->current_unit, lang_));
    // Takes the highest key and not the last one seen, because the view need not be in key order.
    // With keys 5, 9, 7, reading on after 7 would export row 9 twice.
    last_key = std::max(last_key, record->row.key);
  }
  // The table reads a window at a time as it scrolls; the rest of the list is read here, as
  // the table would show it.
  const std::optional<ProductsQuery> rest =
      table_->complete() ? std::nullopt : std::optional<ProductsQuery>(table_->query());
  // A local copy for the worker, so that its function does not reach into this object.
  const QString lang = lang_;

  auto* progress = new ToolsProgressDialog(page_, _(QStringLiteral("pt_export_excel")),
                                           _(QStringLiteral("pt_export_running")), QString());
  progress_ = progress;
  connect(progress, &ToolsProgressDialog::cancel_requested, this, [this] {
    // The file is written only at the end, through a temporary one: nothing is left behind.
    job_.cancel();
    close_progress();
  });
  // The collected table is moved into the job, and `mutable` lets the job append the remaining
  // rows to it.
  job_.start<int>(
      [table = std::move(table), rest, last_key, lang, path](JobControl& control) mutable {
        if (rest) {
          db::Connection conn = control.connect();
          qint64 after = last_key;
          for (;;) {
            const std::vector<ProductRow> rows = load_product_rows(conn, *rest, after, kReadRows);
            // Rows the table has not loaded have no unit chosen by the user, so they are exported
            // by the piece.
            for (const ProductRow& row : rows)
              table.rows.push_back(export_row(row, Unit::piece, lang));
            // A short window is the last one: 12000 remaining rows come as 5000, 5000 and 2000.
            // Exactly 5000 cost one more, empty read, which ends the loop here before rows.back()
            // could be called on an empty vector.
            if (static_cast<int>(rows.size()) < kReadRows || control.cancelled()) break;
            after = rows.back().key;
          }
        }
        const sheets::SheetTable layout = export_layout(
            table, [&control](int done, int total) { control.progress(done, total); });
        // The last test before the file is written; a cancel that arrives later is not looked at
        // in this function.
        if (control.cancelled()) return 0;
        write_products_xlsx(layout, path);
        return static_cast<int>(table.rows.size());
      },
      [this](int count) {
        close_progress();
        show_info(page_->window(), _(QStringLiteral("success")),
                  counted(QStringLiteral("pt_export_success"), count));
      },
      [this](int done, int total) {
        if (progress_) progress_->set_progress(done, total);
      },
      [this](const QString& error) {
        close_progress();
        show_error(page_->window(), _(QStringLiteral("error")),
                   _(QStringLiteral("pt_export_error"), {error}));
      });
}

}  // namespace pos::products
