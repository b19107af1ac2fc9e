#pragma once
// The products table's reads: the product behind a scanned code or an exact name, its price
// for the customer's price type, the product search and the products of a category, and the
// product a sold, returned or corrected line stands for. Plain functions over a connection.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/db.h"
#include "core/product_names.h"

namespace pos::catalog {

// The stored price-type words.
inline constexpr const char* kRetail = "تجزئة";
inline constexpr const char* kSpecial = "خاص";
inline constexpr const char* kWholesale = "جملة";
inline constexpr const char* kSemiWholesale = "نصف جملة";
// The category that holds raw materials; it never reaches the sales screen.
inline constexpr const char* kRawMaterialsCategory = "مواد أولية";

// The four sale prices of a product, each absent when the column is NULL.
struct PriceQuad {
  std::optional<double> retail;
  std::optional<double> special;
  std::optional<double> wholesale;
  std::optional<double> semi_wholesale;
};

// Position of a price-type word among the four prices (retail, special, wholesale,
// semi-wholesale); 0 for an unknown word.
int price_type_index(const QString& price_type);

// The unit price for a price-type word. Retail (and any unknown word) gives the stored retail
// price unchecked; the other three give their own price only when it is above 0, else none:
// a product without that price is not sold to such a customer.
std::optional<double> price_by_type(const PriceQuad& prices, const QString& price_type);

// A product found by a scan: the name to put on the cart line, its price and stored barcode.
struct ScannedProduct {
  QString barcode;
  QString display_name;
  std::optional<double> price;
};

// The product whose barcode, or else whose name, English or French name, equals the trimmed
// text exactly; none for a blank text or no match. The barcode is tried first, so a code that
// is also another product's name always finds the product that carries it. Raw materials are
// found too. Database errors reach the caller.
std::optional<ScannedProduct> scan_lookup(db::Connection& conn, const QString& text,
                                          const QString& price_type);

// One product as the grid shows it: the same record for a search and a category load.
struct PreparedProduct {
  QString barcode;
  QString display_name;
  std::optional<double> price;
  QString image_path;
  int index = 0;
  bool is_pinned = false;
  bool is_discounted = false;
  std::optional<double> discounted_price;  // none when NULL or not a number
};

// The discount shows when the product is flagged and its discounted price is above 0.
bool discount_applies(const PreparedProduct& product);
// What a click on the card charges: the price it shows, so the discounted one when the
// discount applies; none when the product has no price for the customer's type.
std::optional<double> card_price(const PreparedProduct& product);

inline constexpr int kSearchLimit = 30;

// Up to 30 sellable products whose name, barcode, English or French name contains the trimmed
// text (LIKE: "%" and "_" typed act as wildcards), or the first 30 for a blank text; pinned
// ones first, then by stored name.
std::vector<PreparedProduct> search_products(db::Connection& conn, const QString& text,
                                             const QString& price_type);

// Every sellable product of the category plus every pinned product, or every sellable product
// when `category_id` is none (or 0); pinned first, then by stored name; no limit.
std::vector<PreparedProduct> load_category_products(db::Connection& conn,
                                                    std::optional<qint64> category_id,
                                                    const QString& price_type);

// One product as a line, a stock move or a check needs it.
struct ProductRef {
  QString barcode;
  QString unit;       // "name|pieces" for a product sold by a larger unit
  QStringList names;  // name, English name, French name (empty for NULL)
  double price = 0;   // retail; NULL reads as 0, as do cost and stock
  double cost = 0;
  double stock = 0;
};

// The product of that barcode; none for an empty barcode or no row.
std::optional<ProductRef> product_by_barcode(db::Connection& conn, const QString& barcode);
// The first product whose stored name is exactly `name`.
std::optional<ProductRef> first_product_named(db::Connection& conn, const QString& name);
// A stored line's product: by its barcode when it has one; an old line without one, by the
// catalogue's one rule (ProductCatalog), so it moves the stock of the product the reports give it.
std::optional<ProductRef> line_product(db::Connection& conn, const QString& barcode,
                                       const QString& name);
// The products of those barcodes, by barcode, read in one statement.
QHash<QString, ProductRef> products_by_barcodes(db::Connection& conn, const QStringList& barcodes);

// The prices of one product in both units, for choosing a line's unit and price.
struct UnitPrices {
  std::optional<double> piece_prices[4];  // by price_type_index
  bool can_sell_carton = false;
  std::optional<double> carton_prices[4];
  QString unit;
  UnitNames unit_names;
  QString barcode;
};
// By barcode when one is given, else the first product of exactly `name`.
std::optional<UnitPrices> find_unit_prices(db::Connection& conn, const QString& barcode,
                                           const QString& name);

}  // namespace pos::catalog
