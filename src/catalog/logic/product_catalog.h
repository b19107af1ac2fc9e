#pragma once
// Which product a sold (or bought) line belongs to, the one rule of the program: the product of
// its barcode, else the last product of exactly its name, else the last of its name without a
// trailing "(...)". Products are read once and lines matched in memory: the reports ("By
// Category", the profit figures) read every product, the details card of a sale only those its
// lines can stand for.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/db.h"
#include "core/product_names.h"

namespace pos::catalog {

// Looked up by a line's own bytes: a key is copied only the first time it is met.
struct BytesHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class Value>
using ByBytes = std::unordered_map<std::string, Value, BytesHash, std::equal_to<>>;

// A product's name and larger unit in the other languages.
struct ProductTranslations {
  std::optional<std::string> name_en;  // none for NULL
  std::optional<std::string> name_fr;
  std::string unit_en;
  std::string unit_fr;
};

struct ProductEntry {
  double cost = 0;                    // NULL counts as 0
  std::optional<qint64> category_id;  // none for NULL, 0 or a non-number, or when not read
  std::string name;
  std::string barcode;  // the product's key, to move its stock
  std::string unit;     // "name|pieces" for a product sold by a larger unit
  // Read when names are translated, and for products with cartons (a carton line's name may be
  // a translated name); null otherwise. Apart, so a catalogue of every product stays small.
  std::unique_ptr<const ProductTranslations> translations;
};

// The product's English and French names as stored; empty when it has none or they were not
// read.
std::string_view english_name(const ProductEntry& e);
std::string_view french_name(const ProductEntry& e);

// A stored line's name and barcode (empty: none).
struct LineKey {
  QString name;
  QString barcode;
};

// What a reader of every product takes of each, beyond its name, cost, barcode and unit.
struct CatalogFields {
  bool categories = false;
  // The names and units in the other languages, by which a line shows its product's name and a
  // carton line counts its pieces: every product's when names are translated, else those of the
  // products with cartons. A reader that only finds products leaves them unread, and asks for
  // no labels.
  bool translations = true;
};

class ProductCatalog {
 public:
  // Reads every product; among products sharing a name or a barcode the last one read decides.
  explicit ProductCatalog(db::Connection& conn, CatalogFields fields = {});
  // Only the products `lines` can stand for (by their barcodes, names and names without a
  // trailing "(...)"), with their translations, in the order of the whole read: a line finds
  // what it would find in the whole catalogue.
  ProductCatalog(db::Connection& conn, const std::vector<LineKey>& lines);
  ProductCatalog(const ProductCatalog&) = delete;
  ProductCatalog& operator=(const ProductCatalog&) = delete;

  // The product of a line's stored name and barcode bytes; null when none matches.
  const ProductEntry* find(std::string_view name, std::string_view barcode) const;
  // The stored name (UTF-8) shown in the interface language, by the first product of that name;
  // a name no product has that ends in a unit ("Water (كرتون)") shows as shown_line does.
  QString product_label(std::string_view stored_name) const;
  // A line's name as the screen and the paper show it (shown_line_names).
  QString shown_line(std::string_view name, std::string_view barcode) const;
  // The product's own name in the interface language (its translation when one was entered).
  // Needs its translations: read by the catalogue of a few lines, or of every product when names
  // are translated.
  static QString shown_name(const ProductEntry& product);
  // The product's larger unit in each language; needs its translations, as shown_name does.
  static UnitNames unit_names(const ProductEntry& product);
  // Whether `line_name` (UTF-8) is one of the product's own names, in any language.
  static bool has_name(const ProductEntry& product, std::string_view line_name);
  size_t size() const { return entries_.size(); }

 private:
  // Product numbers by views of the names or barcodes in entries_, which stay put once read.
  using ByName = std::unordered_map<std::string_view, int>;
  template <class Index>
  const ProductEntry* entry(const Index& index, std::string_view key) const;
  // Whether names show in the interface language's own translation (English, French).
  static bool names_translated();
  // Which products' translations a read takes.
  enum class Translations { none, all, of_cartons };
  // Reads the rows of `sql`: name, cost, barcode, unit, category_id, then name_en, name_fr,
  // unit_en and unit_fr for all, or the rowid for of_cartons, whose translations a second
  // statement reads.
  void read(db::Connection& conn, const QString& sql, const db::Params& params,
            bool with_categories, Translations translations);
  void read_carton_translations(db::Connection& conn,
                                const std::vector<std::pair<qint64, int>>& cartons);

  std::vector<ProductEntry> entries_;
  ByName by_barcode_;  // the last of a barcode
  // The last of a name, made when a line is first sought by its name: most are found by barcode.
  mutable ByName by_name_;
  mutable bool names_indexed_ = false;
  ByName first_of_;  // the first of a name, when names are translated
  bool translate_ = false;
};

// Each line's name as the screen and the paper show it: the name, in the interface language, of
// the product the line belongs to when the line carries one of that product's own names; else
// the stored name with its unit in the interface language (shown_line_name), which is how a
// carton line shows. The stored line keeps its stored form.
QStringList shown_line_names(db::Connection& conn, const std::vector<LineKey>& lines);

}  // namespace pos::catalog
