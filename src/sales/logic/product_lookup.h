#pragma once
// What the sales screen asks of the products table: the product behind a scanned code or an
// exact name, its price for the customer's price type, the product search, the products of a
// category and the category strip. Plain functions over a connection, no widgets.

#include <QString>
#include <optional>
#include <vector>

#include "core/db.h"

namespace pos::sales {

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

// One button of the category strip.
struct SaleCategory {
  qint64 id = 0;
  QString display_name;
  QString image_path;
};

// The categories that get a button: not the raw-materials one, none without a name; in the
// order the table returns them; names in the interface language.
std::vector<SaleCategory> load_sale_categories(db::Connection& conn);

// Card columns of the grid from the stored setting: a whole number clamped to 3..8, 5 for an
// empty text or one that is not a whole number.
int grid_columns_from_setting(const QString& stored);

}  // namespace pos::sales
