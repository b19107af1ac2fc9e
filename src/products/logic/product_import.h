#pragma once
// Products from a CSV file whose first line names the columns: each line adds a product or
// updates the one with its barcode, creating the categories it names. Every line is checked
// before the first is written; the lines are then written in short batches, each stored whole.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

#include "core/db.h"

namespace pos::products {

enum class ImportFault {
  not_text,            // not UTF-8 text (a workbook, a picture)
  unclosed_quote,      // the file ends inside a quoted field
  text_after_quote,    // a closing quote followed by more text in the same field
  no_barcode,          // no barcode column, an empty barcode, or a line too short to hold it
  no_name,             // no name column, an empty name, or a line too short to hold it
  missing_cell,        // a number column the line is too short to hold
  not_a_number,        // a decimal column that is empty or not a number ("1,5")
  not_a_whole_number,  // stock that is empty or not a whole number ("2.5")
  too_large,           // a number beyond kMaxAmount either side of zero
  database,            // the database refused a write or stayed locked; `detail` says why
  stopped,             // the user stopped the import before its last batch
};

struct ImportRefusal {
  ImportFault fault = ImportFault::database;
  int line = 0;    // 1-based line of the file; 0 for a database fault outside any line
  QString column;  // the header name of the refused cell, empty when none
  QString value;   // the refused cell as written
  QString detail;  // the database's own message
};

struct CsvImportResult {
  int count = 0;  // data lines stored (two lines with one barcode count twice)
  int total = 0;  // data lines of the file
  std::optional<ImportRefusal> refusal;
};

// `done` of `total` data lines written.
using ImportProgress = std::function<void(int done, int total)>;

// One batch ends at whichever bound it reaches first (and holds at least one line): the write
// lock is held one batch at a time, so a sale at the till waits for one batch, never for the
// whole file.
struct ImportBatch {
  size_t lines = 500;
  std::chrono::milliseconds time{4};
};

// Checks every data line, then writes them in order in `batch`es, each its own
// db::WriteTransaction on `conn`, leaving the write lock free between them. A refused cell
// stores nothing. A `stop`, or a database failure, ends the import after the last whole batch:
// `count` says how many lines (the first ones of the file) are stored, with their new
// categories, and importing the file again gives what one whole import gives. An existing
// product keeps every column the file does not carry; every product written is marked for the
// cloud (is_synced 0, last_updated now), and the carton count of a product sold by the carton
// follows a new stock.
CsvImportResult import_products_csv(db::Connection& conn, const QByteArray& bytes,
                                    const ImportProgress& progress = {},
                                    const std::atomic<bool>* stop = nullptr,
                                    const ImportBatch& batch = {});

}  // namespace pos::products
