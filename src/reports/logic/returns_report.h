#pragma once
// Every returned sale line, newest first, with the customer of its sale (the cash customer when
// the sale is gone), and the seven cells the returns list shows. Only reads.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/db.h"

namespace pos::reports {

struct ReturnRow {
  qint64 id = 0;
  std::optional<qint64> sale_id;
  QString product;  // in the interface language
  std::optional<double> quantity;
  double total = 0;  // NULL counts as 0
  QString reason;
  QString date;
  QString customer;  // shown name
};

// `progress(done, total)` now and then while the rows are read.
std::vector<ReturnRow> returns_rows(db::Connection& conn,
                                    const std::function<void(int, int)>& progress = {});

struct ReturnColumn {
  const char* key;
  const char* header_key;
  int width;
};
// The columns from left to right: the invoice number at the reading start, the date at its end.
std::vector<ReturnColumn> returns_columns(bool is_ltr);
// One cell: the date and reason as stored, the total by format_amount, the quantity as stored
// number text ("3.0"), the invoice as "#57".
QString returns_cell(const ReturnRow& row, const char* key);

}  // namespace pos::reports
