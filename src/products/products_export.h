#pragma once
// The products list's spreadsheet export: every row of the list as shown (rows the table has
// not read yet are read for it), its shown columns, pictures in their cells; laid out and
// written on a worker behind a progress dialog, the outcome told in a message box.

#include <QObject>
#include <QPointer>
#include <QString>

#include "ui/background_job.h"

namespace pos::products {

class ProductsTable;
class ToolsProgressDialog;

class ProductsExporter : public QObject {
  Q_OBJECT

 public:
  ProductsExporter(QWidget* page, ProductsTable* table, QString lang);

  // The export button's command. Ignored while an export runs.
  void export_products();

  bool running() const { return job_.running(); }
  ToolsProgressDialog* progress_dialog() const;

 private:
  void close_progress();

  QWidget* page_;
  ProductsTable* table_;
  QString lang_;
  LatestJob job_;
  QPointer<ToolsProgressDialog> progress_;
};

}  // namespace pos::products
