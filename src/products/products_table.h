#pragma once
// The products table: the rows of one query, read a window at a time on a worker as the view
// scrolls towards the last rows read, each kept with its piece and carton figures under the
// table's row id. Of overlapping loads only the newest reaches the table.

#include <QHash>
#include <QString>
#include <QWidget>
#include <vector>

#include "products/logic/product_rows.h"
#include "ui/background_job.h"

class QLabel;

namespace pos {

class CustomTreeTable;

namespace products {

// A row of the table: its product and the unit it shows now.
struct ProductRecord {
  ProductRow row;
  Unit current_unit = Unit::piece;
};

// A row read by the worker with the texts it shows first, made there too: the table only has
// to take them.
struct ShownRow {
  ProductRow row;
  QVariantList values;
  bool low_stock = false;
};

class ProductsTable : public QWidget {
  Q_OBJECT

 public:
  // Rows read per window; the next is read as soon as fewer than a window lie below the view,
  // so paging down never waits for the worker.
  static constexpr int kWindowRows = 300;
  static constexpr int kPrefetchRows = kWindowRows;

  // `lang`: the language of the names, fixed for the table's life.
  ProductsTable(QWidget* parent, const QString& lang, const QString& select_color);

  // Starts reading the rows of `query`; the rows shown stay until its first window arrives.
  void load(const ProductsQuery& query);
  // Shows the row's figures of `unit`; false for a row id the table no longer has.
  bool show_unit(const QString& row_id, Unit unit);
  void set_display_columns(const QStringList& columns);

  const ProductRecord* record(const QString& row_id) const;
  const QHash<QString, ProductRecord>& products_full_data() const { return records_; }
  CustomTreeTable* table() const { return table_; }
  QLabel* message_label() const { return message_; }
  // From a load's start until its last window was read or it failed.
  bool loading() const { return job_.running(); }
  bool complete() const { return complete_; }
  const ProductsQuery& query() const { return query_; }

 signals:
  void unit_clicked(const QString& row_id, const QPoint& global_pos);
  void image_clicked(const QString& row_id);
  void row_double_clicked(const QString& row_id);
  // A window of rows reached the table (the first one of a load replaced every row).
  void rows_shown(int rows_in_table);

 private:
  void fetch_window(bool first);
  void show_window(std::vector<ShownRow> rows, bool first);
  void show_failure(const QString& error, bool first);
  void clear_rows();
  void fetch_more_if_near_end();

  QString lang_;
  CustomTreeTable* table_ = nullptr;
  QLabel* message_ = nullptr;
  QHash<QString, ProductRecord> records_;
  LatestJob job_;
  ProductsQuery query_;
  qint64 after_key_ = 0;
  bool complete_ = true;
};

}  // namespace products
}  // namespace pos
