#include "reports/logic/line_profit.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/product_names.h"
#include "core/translator.h"
#include "sales/logic/cart.h"

namespace pos::reports {

namespace {

constexpr std::string_view kBlanks = " \t\n\r\f\v";

std::optional<qint64> category_of(const db::RowCursor& row, int i) {
  if (row.is_null(i)) return std::nullopt;
  // A category stored as text counts when it reads as a whole number.
  const auto id = parse_number(row.utf8(i));
  if (!id || *id == 0 || *id != static_cast<double>(static_cast<qint64>(*id))) return std::nullopt;
  return static_cast<qint64>(*id);
}

QString text_of(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

namespace detail {

std::string_view trim_blanks(std::string_view s) {
  const size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

bool read_sold_record(const LineFields& fields, SoldRecord& out) {
  if (fields.size() < 4) return false;
  const auto qty = parse_number(fields[1]);
  if (!qty) return false;
  const auto total = parse_number(fields[3]);
  if (!total) return false;
  out.name = trim_blanks(fields[0]);
  out.quantity = *qty;
  out.total = *total;
  out.barcode = fields.size() >= 5 ? fields[4] : std::string_view();
  return true;
}

}  // namespace detail

ProductCatalog::ProductCatalog(db::Connection& conn) {
  const QString lang = translator().current_language();
  translate_ = lang == QLatin1String("en") || lang == QLatin1String("fr");
  const qint64 count = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong();
  by_barcode_.reserve(static_cast<size_t>(count));
  by_name_.reserve(static_cast<size_t>(count));
  conn.each_row(QStringLiteral("SELECT name, cost, category_id, barcode, unit, name_en, name_fr "
                               "FROM products"),
                {}, [&](const db::RowCursor& p) {
                  ProductEntry e;
                  e.cost = p.real(1, 0.0);
                  e.category_id = category_of(p, 2);
                  e.name.assign(p.utf8(0));
                  e.unit.assign(p.utf8(4));
                  e.has_en = !p.is_null(5);
                  e.has_fr = !p.is_null(6);
                  e.name_en.assign(p.utf8(5));
                  e.name_fr.assign(p.utf8(6));
                  e.barcode.assign(p.utf8(3));
                  const ProductEntry& kept = entries_.emplace_back(std::move(e));
                  if (!kept.barcode.empty()) by_barcode_[kept.barcode] = &kept;
                  by_name_[kept.name] = &kept;
                  if (translate_) first_of_.try_emplace(kept.name, &kept);
                });
}

LineMatch ProductCatalog::lookup(std::string_view name, std::string_view barcode) const {
  const ProductEntry* found = nullptr;
  if (!barcode.empty()) {
    const auto it = by_barcode_.find(barcode);
    if (it != by_barcode_.end()) found = it->second;
  }
  if (!found) {
    const auto it = by_name_.find(name);
    if (it != by_name_.end()) found = it->second;
  }
  if (!found) {
    static const QRegularExpression suffix(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
    const QString line_name = text_of(name);
    const QString stripped = QString(line_name).remove(suffix).trimmed();
    if (stripped != line_name) {
      const std::string bytes = stripped.toStdString();
      const auto it = by_name_.find(bytes);
      if (it != by_name_.end()) found = it->second;
    }
  }
  LineMatch m;
  if (!found) return m;
  const ProductEntry& e = *found;
  m.product = &e;
  m.unit_cost = e.cost;
  // Carton lines cost what they move in stock: quantity x pieces per carton pieces. Only a
  // product whose unit text names its pieces ("name|pieces") has cartons.
  if (e.unit.find('|') != std::string::npos && name != e.name && name != e.name_en &&
      name != e.name_fr) {
    const QStringList names = {text_of(e.name), text_of(e.name_en), text_of(e.name_fr)};
    m.unit_cost *= sales::stock_factor(text_of(name), names, text_of(e.unit));
  }
  return m;
}

LineMatch ProductCatalog::match(std::string_view name, std::string_view barcode) const {
  std::string key;
  key.reserve(name.size() + barcode.size() + 1);
  key.assign(name);
  key += '\0';
  key += barcode;
  auto it = matched_.find(key);
  if (it == matched_.end()) it = matched_.emplace(std::move(key), lookup(name, barcode)).first;
  return it->second;
}

QString ProductCatalog::product_label(const QString& stored_name) const {
  if (!translate_) return stored_name;
  const std::string bytes = stored_name.toStdString();
  const auto it = first_of_.find(bytes);
  if (it == first_of_.end()) return stored_name;
  const ProductEntry& e = *it->second;
  return get_localized_product_name(
      stored_name, e.has_en ? std::optional<QString>(text_of(e.name_en)) : std::nullopt,
      e.has_fr ? std::optional<QString>(text_of(e.name_fr)) : std::nullopt);
}

double line_profit(const LineMatch& match, double quantity, double total) {
  return total - quantity * match.unit_cost;
}

}  // namespace pos::reports
