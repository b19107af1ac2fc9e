#pragma once
// The products list's CSV import: asks for the file, reads and stores it on a worker behind a
// progress dialog (Cancel stores nothing), and reports the outcome in a message box.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "products/logic/product_import.h"
#include "ui/background_job.h"

class QWidget;

namespace pos::products {

class ToolsProgressDialog;

// The error box's text for a refused import: which line and column, and why.
QString import_refusal_text(const ImportRefusal& refusal);

class ProductsImporter : public QObject {
  Q_OBJECT

 public:
  // Asks for the file to import; returns an empty path when the user cancels.
  using FileChooser = std::function<QString(QWidget* owner)>;

  explicit ProductsImporter(QWidget* page);

  // The import button's command: asks for a file, then imports it. Ignored while one runs.
  void import_products();
  void import_file(const QString& path);
  void set_file_chooser(FileChooser chooser) { choose_file_ = std::move(chooser); }

  bool running() const { return job_.running(); }
  ToolsProgressDialog* progress_dialog() const;

 signals:
  // The file was stored (before the result box is shown).
  void imported(int count);

 private:
  struct Outcome {
    QString read_error;  // the file could not be read
    CsvImportResult result;
  };
  void finish(const Outcome& outcome);
  void close_progress();

  QWidget* page_;
  LatestJob job_;
  FileChooser choose_file_;
  QPointer<ToolsProgressDialog> progress_;
};

}  // namespace pos::products
