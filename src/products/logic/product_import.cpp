#include "products/logic/product_import.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "catalog/logic/product_rows.h"
#include "catalog/logic/stock_move.h"
#include "core/clock.h"
#include "core/csv.h"
#include "core/text.h"

namespace pos::products {

namespace {

enum class Kind { text, decimal, whole, category };

struct FileColumn {
  const char* header;  // the name in the file's first line
  const char* column;  // the products column it fills
  Kind kind;
};

// The columns an import reads; every other header is ignored.
constexpr std::array<FileColumn, 9> kColumns{{
    {"barcode", "barcode", Kind::text},
    {"name", "name", Kind::text},
    {"price", "price", Kind::decimal},
    {"cost", "cost", Kind::decimal},
    {"stock", "stock", Kind::whole},
    {"category", "category_id", Kind::category},
    {"price_special", "price_special", Kind::decimal},
    {"price_wholesale", "price_wholesale", Kind::decimal},
    {"price_semi_wholesale", "price_semi_wholesale", Kind::decimal},
}};
constexpr int kBarcode = 0;
constexpr int kName = 1;

constexpr auto kBatchPause = std::chrono::milliseconds(2);

ImportFault fault_of(CsvError::Kind kind) {
  switch (kind) {
    case CsvError::Kind::unclosed_quote:
      return ImportFault::unclosed_quote;
    case CsvError::Kind::text_after_quote:
      return ImportFault::text_after_quote;
    case CsvError::Kind::not_text:
      break;
  }
  return ImportFault::not_text;
}

// Where each read column stands in the file's lines; -1 when the file lacks it. A name given
// twice counts at its last place, as a later value of one key replaces the earlier.
std::array<int, kColumns.size()> positions(const QStringList& header) {
  std::array<int, kColumns.size()> at;
  at.fill(-1);
  for (int h = 0; h < header.size(); ++h) {
    for (size_t c = 0; c < kColumns.size(); ++c) {
      if (header[h] == QLatin1String(kColumns[c].header)) at[c] = h;
    }
  }
  return at;
}

// Only the columns the file carries are written, so an existing product keeps the rest.
QString upsert_sql(const std::array<int, kColumns.size()>& at) {
  QStringList names;
  for (size_t c = 0; c < kColumns.size(); ++c) {
    if (c != kBarcode && c != kName && at[c] < 0) continue;
    names << QLatin1String(kColumns[c].column);
  }
  return catalog::import_upsert_sql(names);
}

// A data line checked and turned into the statement's values; the category is looked up (and
// created) only when the line is written.
struct CheckedLine {
  int line = 0;
  db::Params params;
  std::optional<qint64> stock;
  QString category;
};

class Importer {
 public:
  Importer(db::Connection& conn, const std::array<int, kColumns.size()>& at)
      : conn_(conn), at_(at), sql_(upsert_sql(at)), stamp_(clock::now_stamp()) {}

  // The line's values, or a refusal when a cell cannot be stored.
  std::optional<ImportRefusal> check(const CsvRecord& record, CheckedLine& out) const {
    db::Params& params = out.params;
    params.reserve(static_cast<qsizetype>(kColumns.size()) + 1);
    out.line = record.line;
    for (size_t c = 0; c < kColumns.size(); ++c) {
      const int pos = at_[c];
      const FileColumn& col = kColumns[c];
      const bool present = pos >= 0 && pos < record.fields.size();
      const QString cell = present ? record.fields[pos] : QString();
      auto refuse = [&](ImportFault fault) {
        return ImportRefusal{fault, record.line, QLatin1String(col.header), cell, QString()};
      };
      if (c == kBarcode || c == kName) {
        if (cell.trimmed().isEmpty())
          return refuse(c == kBarcode ? ImportFault::no_barcode : ImportFault::no_name);
        params << cell;
        continue;
      }
      if (pos < 0) continue;
      if (!present && col.kind != Kind::category) return refuse(ImportFault::missing_cell);
      switch (col.kind) {
        case Kind::decimal: {
          const auto v = parse_number(cell);
          if (!v) return refuse(ImportFault::not_a_number);
          if (!amount_in_range(*v)) return refuse(ImportFault::too_large);
          params << *v;
          break;
        }
        case Kind::whole: {
          out.stock = parse_int(cell);
          if (!out.stock) return refuse(ImportFault::not_a_whole_number);
          if (!amount_in_range(static_cast<double>(*out.stock)))
            return refuse(ImportFault::too_large);
          params << *out.stock;
          break;
        }
        case Kind::category:
          out.category = cell;
          params << QVariant();
          break;
        case Kind::text:
          params << cell;
          break;
      }
    }
    params << stamp_;
    return std::nullopt;
  }

  // Writes one checked line inside the caller's transaction.
  void write(CheckedLine& line) {
    if (at_[5] >= 0) line.params[category_slot()] = category_id(line.category);
    const std::vector<db::Row> rows = conn_.execute(sql_, line.params);
    if (line.stock && !rows.empty() && rows.front().integer(0) != 0) {
      catalog::carton_stock_follows(conn_, line.params[0].toString(), rows.front().text(1));
    }
  }

  // A category created by a batch that was rolled back is gone again.
  void forget_categories() { categories_.clear(); }

 private:
  // The category's place among the statement's values: after barcode, name and every read
  // column before it.
  int category_slot() const {
    int slot = 0;
    for (size_t c = 0; c < 5; ++c) {
      if (c == kBarcode || c == kName || at_[c] >= 0) ++slot;
    }
    return slot;
  }

  // The id of the category with exactly this stored name, created when missing; none for an
  // empty name.
  QVariant category_id(const QString& name) {
    if (name.isEmpty()) return QVariant();
    const auto it = categories_.constFind(name);
    if (it != categories_.cend()) return *it;
    QVariant id = conn_.scalar(QStringLiteral("SELECT id FROM categories WHERE name=?"), {name});
    if (!id.isValid() || id.isNull()) {
      conn_.execute(QStringLiteral("INSERT INTO categories (name) VALUES (?)"), {name});
      id = conn_.last_insert_rowid();
    }
    categories_.insert(name, id);
    return id;
  }

  db::Connection& conn_;
  std::array<int, kColumns.size()> at_;
  QString sql_;
  QString stamp_;
  QHash<QString, QVariant> categories_;
};

}  // namespace

CsvImportResult import_products_csv(db::Connection& conn, const QByteArray& bytes,
                                    const ImportProgress& progress, const std::atomic<bool>* stop,
                                    const ImportBatch& batch) {
  CsvImportResult result;
  CsvReadResult csv = read_csv(bytes);
  if (csv.error) {
    result.refusal = ImportRefusal{fault_of(csv.error->kind), csv.error->line, {}, {}, {}};
    return result;
  }
  if (csv.records.empty()) return result;
  const auto at = positions(csv.records.front().fields);
  result.total = static_cast<int>(csv.records.size()) - 1;
  Importer importer(conn, at);
  // Every line is checked before the first is written, so a refused cell stores nothing.
  std::vector<CheckedLine> lines(static_cast<size_t>(result.total));
  for (int i = 0; i < result.total; ++i) {
    if (auto refusal = importer.check(csv.records[static_cast<size_t>(i) + 1], lines[i])) {
      result.refusal = std::move(refusal);
      return result;
    }
  }
  csv.records.clear();
  auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  size_t next = 0;
  while (next < lines.size()) {
    if (stopped()) {
      result.refusal = ImportRefusal{ImportFault::stopped, lines[next].line, {}, {}, {}};
      return result;
    }
    const size_t first = next;
    int line = 0;  // the line being written, 0 at the commit
    try {
      db::WriteTransaction tx(conn);
      const auto started = std::chrono::steady_clock::now();
      do {
        line = lines[next].line;
        importer.write(lines[next]);
        ++next;
      } while (next < lines.size() && next - first < batch.lines &&
               std::chrono::steady_clock::now() - started < batch.time && !stopped());
      line = 0;
      tx.commit();
    } catch (const db::DbError& e) {
      importer.forget_categories();
      result.refusal =
          ImportRefusal{ImportFault::database, line, {}, {}, QString::fromUtf8(e.what())};
      return result;
    }
    result.count = static_cast<int>(next);
    if (progress) progress(result.count, result.total);
    // The lock stays free a moment between batches for a sale waiting for it.
    if (next < lines.size()) std::this_thread::sleep_for(kBatchPause);
  }
  return result;
}

}  // namespace pos::products
