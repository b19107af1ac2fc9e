#include "catalog/logic/product_catalog.h"

#include <QRegularExpression>

#include "core/product_names.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::catalog {

namespace {

std::optional<qint64> category_of(const db::RowCursor& row, int i) {
  if (row.is_null(i)) return std::nullopt;
  // A category stored as text counts when it reads as a whole number.
  const auto id = parse_number(row.utf8(i));
  if (!id || *id == 0 || *id != static_cast<double>(static_cast<qint64>(*id))) return std::nullopt;
  return static_cast<qint64>(*id);
}

QString text_of(std::string_view bytes) { return utf8_text(bytes); }

const QString kColumns =
    QStringLiteral("SELECT name, cost, barcode, unit, name_en, name_fr, unit_en, unit_fr, ");

// The name without a trailing "(...)"; the name itself when it has none.
QString without_suffix(const QString& line_name) {
  static const QRegularExpression suffix(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
  return QString(line_name).remove(suffix).trimmed();
}

}  // namespace

ProductCatalog::ProductCatalog(db::Connection& conn, bool with_categories) {
  const auto count = static_cast<size_t>(
      conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong());
  entries_.reserve(count);
  by_barcode_.reserve(count);
  read(conn,
       kColumns + (with_categories ? QStringLiteral("category_id") : QStringLiteral("NULL")) +
           QStringLiteral(" FROM products"),
       {}, with_categories, false);
}

ProductCatalog::ProductCatalog(db::Connection& conn, const std::vector<LineKey>& lines) {
  QStringList codes, names;
  for (const LineKey& line : lines) {
    if (!line.barcode.isEmpty() && !codes.contains(line.barcode)) codes << line.barcode;
    for (const QString& name : {line.name, without_suffix(line.name)})
      if (!names.contains(name)) names << name;
  }
  if (codes.isEmpty() && names.isEmpty()) return;
  db::Params params;
  for (const QString& c : codes) params << c;
  for (const QString& n : names) params << n;
  const auto marks = [](qsizetype n) {
    return QStringList(n, QStringLiteral("?")).join(QLatin1Char(','));
  };
  // In rowid order, the order of the whole read, so the same product is the last one.
  read(conn,
       kColumns + QStringLiteral("category_id FROM products WHERE barcode IN (") +
           marks(codes.size()) + QStringLiteral(") OR name IN (") + marks(names.size()) +
           QStringLiteral(") ORDER BY rowid"),
       params, true, true);
}

void ProductCatalog::read(db::Connection& conn, const QString& sql, const db::Params& params,
                          bool with_categories, bool with_names) {
  const QString lang = translator().current_language();
  translate_ = lang == QLatin1String("en") || lang == QLatin1String("fr");
  conn.each_row(sql, params, [&](const db::RowCursor& p) {
    const int number = static_cast<int>(entries_.size());
    ProductEntry& e = entries_.emplace_back();
    e.cost = p.real(1, 0.0);
    if (with_categories) e.category_id = category_of(p, 8);
    e.name.assign(p.utf8(0));
    e.unit.assign(p.utf8(3));
    // Untranslated names need only the translations of products with cartons.
    if (with_names || translate_ || e.unit.find('|') != std::string::npos) {
      e.has_en = !p.is_null(4);
      e.has_fr = !p.is_null(5);
      if (e.has_en) e.name_en.assign(p.utf8(4));
      if (e.has_fr) e.name_fr.assign(p.utf8(5));
      e.unit_en.assign(p.utf8(6));
      e.unit_fr.assign(p.utf8(7));
    }
    e.barcode.assign(p.utf8(2));
    if (!e.barcode.empty()) by_barcode_.insert_or_assign(e.barcode, number);
  });
  if (translate_) {
    first_of_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
      first_of_.try_emplace(entries_[i].name, static_cast<int>(i));
    }
  }
}

template <class Index>
const ProductEntry* ProductCatalog::entry(const Index& index, std::string_view key) const {
  const auto it = index.find(key);
  return it == index.end() ? nullptr : &entries_[static_cast<size_t>(it->second)];
}

const ProductEntry* ProductCatalog::find(std::string_view name, std::string_view barcode) const {
  const ProductEntry* found = barcode.empty() ? nullptr : entry(by_barcode_, barcode);
  if (found) return found;
  if (!names_indexed_) {
    by_name_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
      by_name_.insert_or_assign(entries_[i].name, static_cast<int>(i));
    }
    names_indexed_ = true;
  }
  found = entry(by_name_, name);
  if (!found) {
    const QString line_name = text_of(name);
    const QString stripped = without_suffix(line_name);
    if (stripped != line_name) found = entry(by_name_, stripped.toStdString());
  }
  return found;
}

QString ProductCatalog::shown_name(const ProductEntry& e) {
  return get_localized_product_name(
      text_of(e.name), e.has_en ? std::optional<QString>(text_of(e.name_en)) : std::nullopt,
      e.has_fr ? std::optional<QString>(text_of(e.name_fr)) : std::nullopt);
}

UnitNames ProductCatalog::unit_names(const ProductEntry& e) {
  return pos::unit_names(text_of(e.unit), text_of(e.unit_en), text_of(e.unit_fr));
}

bool ProductCatalog::has_name(const ProductEntry& e, std::string_view line_name) {
  if (line_name.empty()) return false;
  return line_name == e.name || (e.has_en && line_name == e.name_en) ||
         (e.has_fr && line_name == e.name_fr);
}

QString ProductCatalog::product_label(std::string_view stored_bytes) const {
  const ProductEntry* found = translate_ ? entry(first_of_, stored_bytes) : nullptr;
  if (found) return shown_name(*found);
  // Only a name that ends in its unit can show otherwise; the others cost no look-up.
  if (!stored_bytes.empty() && stored_bytes.back() == ')') return shown_line(stored_bytes, {});
  return text_of(stored_bytes);
}

QString ProductCatalog::shown_line(std::string_view name, std::string_view barcode) const {
  const ProductEntry* p = find(name, barcode);
  if (p && has_name(*p, name)) return shown_name(*p);
  return shown_line_name(text_of(name), p ? unit_names(*p) : UnitNames{});
}

QStringList shown_line_names(db::Connection& conn, const std::vector<LineKey>& lines) {
  const ProductCatalog products(conn, lines);
  QStringList out;
  out.reserve(static_cast<qsizetype>(lines.size()));
  for (const LineKey& line : lines)
    out << products.shown_line(line.name.toStdString(), line.barcode.toStdString());
  return out;
}

}  // namespace pos::catalog
