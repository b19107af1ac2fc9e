#include "catalog/logic/product_catalog.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/product_names.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::catalog {

namespace {

std::optional<qint64> category_of(const db::RowCursor& row, int i) {
  std::optional<double> id;
  switch (row.kind(i)) {
    case db::RowCursor::Kind::null:
      return std::nullopt;
    case db::RowCursor::Kind::integer:
      id = static_cast<double>(row.integer(i));
      break;
    case db::RowCursor::Kind::real:
      id = row.real(i);
      break;
    default:
      // A category stored as text counts when it reads as a whole number.
      id = parse_number(row.utf8(i));
  }
  if (!id || *id == 0 || *id != static_cast<double>(static_cast<qint64>(*id))) return std::nullopt;
  return static_cast<qint64>(*id);
}

QString text_of(std::string_view bytes) { return utf8_text(bytes); }

// The translations lie far into a products row: a read that leaves them out reads each row only
// up to its unit and category.
const QString kColumns = QStringLiteral("SELECT name, cost, barcode, unit, ");
const QString kTranslations = QStringLiteral(", name_en, name_fr, unit_en, unit_fr");
// Rowids of carton products whose translations one statement reads.
constexpr qsizetype kCartonsPerRead = 500;

// The name without a trailing "(...)"; the name itself when it has none.
QString without_suffix(const QString& line_name) {
  static const QRegularExpression suffix(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
  return QString(line_name).remove(suffix).trimmed();
}

}  // namespace

ProductCatalog::ProductCatalog(db::Connection& conn, CatalogFields fields) {
  const auto count = static_cast<size_t>(
      conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong());
  entries_.reserve(count);
  const Translations translations = !fields.translations ? Translations::none
                                    : names_translated() ? Translations::all
                                                         : Translations::of_cartons;
  read(conn,
       kColumns + (fields.categories ? QStringLiteral("category_id") : QStringLiteral("NULL")) +
           (translations == Translations::all          ? kTranslations
            : translations == Translations::of_cartons ? QStringLiteral(", rowid")
                                                       : QString()) +
           QStringLiteral(" FROM products"),
       {}, fields.categories, translations);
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
  // In rowid order, the order of the whole read, so the same product is the last one.
  read(conn,
       kColumns + QStringLiteral("category_id") + kTranslations +
           QStringLiteral(" FROM products WHERE barcode IN (") + db::placeholders(codes.size()) +
           QStringLiteral(") OR name IN (") + db::placeholders(names.size()) +
           QStringLiteral(") ORDER BY rowid"),
       params, true, Translations::all);
}

namespace {

void take_translations(ProductEntry& e, const db::RowCursor& p, int first) {
  auto t = std::make_unique<ProductTranslations>();
  if (!p.is_null(first)) t->name_en.emplace(p.utf8(first));
  if (!p.is_null(first + 1)) t->name_fr.emplace(p.utf8(first + 1));
  t->unit_en.assign(p.utf8(first + 2));
  t->unit_fr.assign(p.utf8(first + 3));
  e.translations = std::move(t);
}

std::string_view text_or_none(const std::optional<std::string>& text) {
  return text ? std::string_view(*text) : std::string_view();
}

}  // namespace

bool ProductCatalog::names_translated() {
  const QString lang = translator().current_language();
  return lang == QLatin1String("en") || lang == QLatin1String("fr");
}

void ProductCatalog::read(db::Connection& conn, const QString& sql, const db::Params& params,
                          bool with_categories, Translations translations) {
  translate_ = names_translated();
  // Untranslated names need only the translations of products with cartons.
  std::vector<std::pair<qint64, int>> cartons;  // (rowid, number)
  conn.each_row(sql, params, [&](const db::RowCursor& p) {
    const int number = static_cast<int>(entries_.size());
    ProductEntry& e = entries_.emplace_back();
    e.cost = p.real(1, 0.0);
    if (with_categories) e.category_id = category_of(p, 4);
    e.name.assign(p.utf8(0));
    e.unit.assign(p.utf8(3));
    e.barcode.assign(p.utf8(2));
    if (translations == Translations::all) {
      take_translations(e, p, 5);
    } else if (translations == Translations::of_cartons && e.unit.find('|') != std::string::npos) {
      cartons.emplace_back(p.integer(5), number);
    }
  });
  read_carton_translations(conn, cartons);
  // Indexed once read, when the entries no longer move.
  by_barcode_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].barcode.empty())
      by_barcode_.insert_or_assign(entries_[i].barcode, static_cast<int>(i));
  }
  // Labels show translated names: a read without translations makes none.
  if (translate_ && translations == Translations::all) {
    first_of_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
      first_of_.try_emplace(entries_[i].name, static_cast<int>(i));
    }
  }
}

void ProductCatalog::read_carton_translations(db::Connection& conn,
                                              const std::vector<std::pair<qint64, int>>& cartons) {
  std::unordered_map<qint64, int> number_of;
  number_of.reserve(cartons.size());
  for (const auto& [rowid, number] : cartons) number_of.emplace(rowid, number);
  for (size_t from = 0; from < cartons.size(); from += kCartonsPerRead) {
    const size_t to = std::min(cartons.size(), from + static_cast<size_t>(kCartonsPerRead));
    db::Params ids;
    ids.reserve(static_cast<qsizetype>(to - from));
    for (size_t k = from; k < to; ++k) ids << cartons[k].first;
    conn.each_row(QStringLiteral("SELECT rowid") + kTranslations +
                      QStringLiteral(" FROM products WHERE rowid IN (") + db::placeholders(ids.size()) +
                      QLatin1Char(')'),
                  ids, [&](const db::RowCursor& p) {
                    const auto it = number_of.find(p.integer(0));
                    if (it != number_of.end())
                      take_translations(entries_[static_cast<size_t>(it->second)], p, 1);
                  });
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
  const ProductTranslations* t = e.translations.get();
  const auto shown = [](const std::optional<std::string>& name) {
    return name ? std::optional<QString>(text_of(*name)) : std::nullopt;
  };
  return get_localized_product_name(text_of(e.name), t ? shown(t->name_en) : std::nullopt,
                                    t ? shown(t->name_fr) : std::nullopt);
}

UnitNames ProductCatalog::unit_names(const ProductEntry& e) {
  const ProductTranslations* t = e.translations.get();
  return pos::unit_names(text_of(e.unit), text_of(t ? t->unit_en : std::string_view()),
                         text_of(t ? t->unit_fr : std::string_view()));
}

bool ProductCatalog::has_name(const ProductEntry& e, std::string_view line_name) {
  if (line_name.empty()) return false;
  if (line_name == e.name) return true;
  const ProductTranslations* t = e.translations.get();
  return t &&
         ((t->name_en && line_name == *t->name_en) || (t->name_fr && line_name == *t->name_fr));
}

std::string_view english_name(const ProductEntry& e) {
  return e.translations ? text_or_none(e.translations->name_en) : std::string_view();
}

std::string_view french_name(const ProductEntry& e) {
  return e.translations ? text_or_none(e.translations->name_fr) : std::string_view();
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
