#include "products/logic/product_import.h"

#include <QHash>
#include <QStringList>
#include <array>

#include "core/clock.h"
#include "core/csv.h"
#include "core/stock_move.h"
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
constexpr int kStock = 4;

constexpr int kProgressEvery = 500;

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
  QStringList names, marks, updates;
  for (size_t c = 0; c < kColumns.size(); ++c) {
    if (c != kBarcode && c != kName && at[c] < 0) continue;
    const QString name = QLatin1String(kColumns[c].column);
    names << name;
    marks << QStringLiteral("?");
    if (c != kBarcode) updates << name + QStringLiteral(" = excluded.") + name;
  }
  names << QStringLiteral("is_synced") << QStringLiteral("last_updated");
  marks << QStringLiteral("0") << QStringLiteral("?");
  updates << QStringLiteral("is_synced = 0")
          << QStringLiteral("last_updated = excluded.last_updated");
  return QStringLiteral(
             "INSERT INTO products (%1) VALUES (%2) ON CONFLICT(barcode) DO UPDATE SET "
             "%3 RETURNING can_sell_carton, unit")
      .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
           updates.join(QStringLiteral(", ")));
}

class Importer {
 public:
  Importer(db::Connection& conn, const std::array<int, kColumns.size()>& at)
      : conn_(conn), at_(at), sql_(upsert_sql(at)), stamp_(clock::now_stamp()) {}

  // Writes one line; a refusal when a cell cannot be stored.
  std::optional<ImportRefusal> write(const CsvRecord& record) {
    db::Params params;
    params.reserve(static_cast<qsizetype>(kColumns.size()) + 1);
    std::optional<qint64> stock;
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
          params << *v;
          break;
        }
        case Kind::whole: {
          stock = parse_int(cell);
          if (!stock) return refuse(ImportFault::not_a_whole_number);
          params << *stock;
          break;
        }
        case Kind::category:
          // Looked up last: the line is checked whole before a category is created for it.
          params << QVariant();
          break;
        case Kind::text:
          params << cell;
          break;
      }
    }
    if (at_[5] >= 0) {
      const int pos = at_[5];
      const QString name = pos < record.fields.size() ? record.fields[pos] : QString();
      const int slot = category_slot();
      params[slot] = category_id(name);
    }
    params << stamp_;
    const std::vector<db::Row> rows = conn_.execute(sql_, params);
    if (stock && !rows.empty() && rows.front().integer(0) != 0) {
      const double per_carton = pieces_per_carton(rows.front().text(1));
      conn_.execute(QStringLiteral("UPDATE products SET carton_stock = ? WHERE barcode = ?"),
                    {static_cast<double>(*stock) / per_carton, params[0]});
    }
    return std::nullopt;
  }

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
                                    const ImportProgress& progress, const std::atomic<bool>* stop) {
  CsvImportResult result;
  CsvReadResult csv = read_csv(bytes);
  if (csv.error) {
    result.refusal = ImportRefusal{fault_of(csv.error->kind), csv.error->line, {}, {}, {}};
    return result;
  }
  if (csv.records.empty()) return result;
  const auto at = positions(csv.records.front().fields);
  const int total = static_cast<int>(csv.records.size()) - 1;
  int line = csv.records.front().line;
  try {
    db::WriteTransaction tx(conn);
    Importer importer(conn, at);
    for (int i = 1; i <= total; ++i) {
      const CsvRecord& record = csv.records[static_cast<size_t>(i)];
      line = record.line;
      if (stop && stop->load(std::memory_order_relaxed)) {
        result.count = 0;
        result.refusal = ImportRefusal{ImportFault::stopped, line, {}, {}, {}};
        return result;
      }
      if (auto refusal = importer.write(record)) {
        result.refusal = std::move(refusal);
        result.count = 0;
        return result;
      }
      ++result.count;
      if (progress && (i % kProgressEvery == 0 || i == total)) progress(i, total);
    }
    line = 0;
    if (stop && stop->load()) {
      result.count = 0;
      result.refusal = ImportRefusal{ImportFault::stopped, 0, {}, {}, {}};
      return result;
    }
    tx.commit();
  } catch (const db::DbError& e) {
    result.count = 0;
    result.refusal =
        ImportRefusal{ImportFault::database, line, {}, {}, QString::fromUtf8(e.what())};
  }
  return result;
}

}  // namespace pos::products
