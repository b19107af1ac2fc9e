/*
 * Imports products from a CSV file on a background job and tells the user how it ended. The worker
 * reads the whole file first and only then opens a database connection, so a file that cannot be
 * read never reaches the import. Problems arrive by three routes: a reading error in the outcome,
 * a refusal inside the import result, or an error passed to the job's last callback. finish sorts
 * out the first two and announces stored rows through the imported signal.
 */
#include "products/products_import.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <memory>

#include "core/translator.h"
#include "products/tools_progress_dialog.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"

namespace pos::products {

namespace {

QString choose_csv_file(QWidget* owner) {
  const QString filter =
      file_filter(FileKind::Csv) + QStringLiteral(";;") + file_filter(FileKind::All);
  return ask_open_path(owner, _(QStringLiteral("pt_import_choose_title")), filter);
}

}  // namespace

QString import_refusal_text(const ImportRefusal& r) {
  // Each fault text gets the same three values in the same order, so a placeholder means the same
  // thing in all of them.
  const QVariantList at{r.line, r.column, r.value};
  switch (r.fault) {
    case ImportFault::not_text:
      return _(QStringLiteral("pt_import_not_text"), at);
    case ImportFault::unclosed_quote:
      return _(QStringLiteral("pt_import_unclosed_quote"), at);
    case ImportFault::text_after_quote:
      return _(QStringLiteral("pt_import_text_after_quote"), at);
    case ImportFault::no_barcode:
      return _(QStringLiteral("pt_import_no_barcode"), at);
    case ImportFault::no_name:
      return _(QStringLiteral("pt_import_no_name"), at);
    case ImportFault::missing_cell:
      return _(QStringLiteral("pt_import_missing_cell"), at);
    case ImportFault::not_a_number:
      return _(QStringLiteral("pt_import_not_a_number"), at);
    case ImportFault::not_a_whole_number:
      return _(QStringLiteral("pt_import_not_whole"), at);
    case ImportFault::too_large:
      return _(QStringLiteral("pt_import_too_large"), at);
    // These two have no text of their own and leave the switch. There is no default label, so a
    // compiler that warns about enum switches will point out a fault added later.
    case ImportFault::stopped:
    case ImportFault::database:
      break;
  }
  // A line above 0 ties the message to a place in the file; otherwise the detail stands alone.
  if (r.line > 0) return _(QStringLiteral("pt_import_db_line"), {r.line, r.detail});
  return r.detail;
}

ProductsImporter::ProductsImporter(QWidget* page)
    : QObject(page),
      page_(page),
      job_(this, QStringLiteral("Error importing products: ")),
      choose_file_(&choose_csv_file) {}

void ProductsImporter::import_products() {
  if (running()) return;
  const QString path = choose_file_(page_->window());
  if (path.isEmpty()) return;
  import_file(path);
}

void ProductsImporter::import_file(const QString& path) {
  // Tested here as well as in import_products, so a direct call cannot start a second import
  // beside a running one.
  if (running()) return;
  auto* progress = new ToolsProgressDialog(page_, _(QStringLiteral("pt_import_excel")),
                                           _(QStringLiteral("pt_import_running")),
                                           QStringLiteral("pt_import_progress"));
  progress_ = progress;
  // Stopped, the import ends after its current batch and reports what it stored, so the result
  // is always delivered.
  auto stop = std::make_shared<std::atomic<bool>>(false);
  // The flag is shared by this handler and the worker, and lives until the last of them lets go of
  // it. Unlike the export, this does not cancel the job, because the rows already stored still
  // have to be reported.
  connect(progress, &ToolsProgressDialog::cancel_requested, this, [this, stop] {
    stop->store(true);
    close_progress();
  });
  job_.start<Outcome>(
      [path, stop](JobControl& control) {
        Outcome out;
        // A pipe would hold the open for ever and a device would never end the read.
        if (!QFileInfo(path).isFile()) {
          out.read_error = _(QStringLiteral("file_not_regular"));
          return out;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
          out.read_error = file.errorString();
          return out;
        }
        const QByteArray bytes = file.readAll();
        // readAll returns whatever it got and tells of a failure only through error(). Without
        // this test a file cut short by a read error would be imported as if it were complete.
        if (file.error() != QFileDevice::NoError) {
          out.read_error = file.errorString();
          return out;
        }
        db::Connection conn = control.connect();
        // The raw stop pointer stays valid throughout the call because the job's function holds
        // its own shared_ptr.
        out.result = import_products_csv(
            conn, bytes, [&control](int done, int total) { control.progress(done, total); },
            stop.get());
        return out;
      },
      [this](Outcome outcome) { finish(outcome); },
      [this](int done, int total) {
        if (progress_) progress_->set_progress(done, total);
      },
      [this](const QString& error) {
        close_progress();
        show_error(page_->window(), _(QStringLiteral("error")),
                   _(QStringLiteral("pt_import_error"), {error}));
      });
}

ToolsProgressDialog* ProductsImporter::progress_dialog() const { return progress_; }

void ProductsImporter::close_progress() {
  if (progress_) progress_->close_modal();
}

// Stopped after 300 of 1000 rows, it emits imported(300) and shows an information box. Refused
// after 200 rows, it emits imported(200) and shows the error with a second line giving both
// counts. Refused before anything was stored, it shows the error alone.
void ProductsImporter::finish(const Outcome& outcome) {
  close_progress();
  const CsvImportResult& result = outcome.result;
  // Rows stored before a refusal remain in the database, so listeners are told even though the
  // import did not finish. This comes before the message boxes; an import without a refusal is
  // announced at the end.
  if (result.count > 0 && result.refusal) emit imported(result.count);
  if (result.refusal && result.refusal->fault == ImportFault::stopped) {
    show_info(page_->window(), _(QStringLiteral("pt_import_excel")),
              _(QStringLiteral("pt_import_stopped_stored"), {result.count, result.total}));
    return;
  }
  QString error = outcome.read_error;
  // A reading error goes first; in that case the import never ran and there is no refusal to
  // describe.
  if (error.isEmpty() && result.refusal) error = import_refusal_text(*result.refusal);
  if (!error.isEmpty()) {
    QString text = _(QStringLiteral("pt_import_error"), {error});
    if (result.count > 0)
      text += QLatin1Char('\n') +
              _(QStringLiteral("pt_import_partly_stored"), {result.count, result.total});
    show_error(page_->window(), _(QStringLiteral("error")), text);
    return;
  }
  emit imported(outcome.result.count);
  show_info(page_->window(), _(QStringLiteral("success")),
            counted(QStringLiteral("pt_import_success"), outcome.result.count));
}

}  // namespace pos::products
