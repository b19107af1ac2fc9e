/*
 * Writes eight products, one customer and one held order through one connection, and commits them
 * together at the end. The header's constants supply the names and barcodes a test can look the
 * rows up by.
 */
#include "support/till_shop.h"

#include "core/db.h"

namespace pos::test {

void seed_till_shop() {
  auto conn = connect_db();
  const QString product_sql = QStringLiteral(
      "INSERT INTO products (barcode, name, name_en, name_fr, price, stock) VALUES (?,?,?,?,?,?)");
  const struct {
    const char* barcode;
    const char* name;
    const char* name_en;
    double price;
  } products[] = {
      {"6130001", "حليب كامل الدسم", "Full-cream milk", 120},
      {kTillBreadBarcode, "خبز", "Bread", 20},
      {kTillLongNameBarcode, "عصير برتقال طبيعي بدون سكر مضاف عبوة عائلية لتر ونصف",
       "Natural orange juice, no added sugar, family bottle 1.5 l", 250},
      {"6130004", "قهوة", "Coffee", 480},
      {"6130005", "سكر أبيض", "White sugar", 95},
      {"6130006", "زيت زيتون", "Olive oil", 1350},
      {"6130007", "شاي أخضر", "Green tea", 310},
      {"6130008", "أرز", "Rice", 160},
  };
  for (const auto& p : products) {
    // The English name also goes into name_fr, and each product starts with a stock of 50.
    conn.execute(product_sql,
                 {QString::fromUtf8(p.barcode), QString::fromUtf8(p.name),
                  QString::fromUtf8(p.name_en), QString::fromUtf8(p.name_en), p.price, 50});
  }
  // A debt of 1850 under a limit of 5000 leaves 3150 of credit.
  conn.execute(QStringLiteral("INSERT INTO customers (name, phone, debt, price_type, allow_credit, "
                              "credit_limit) VALUES (?,?,?,?,?,?)"),
               {QString::fromUtf8(kTillCustomer), QStringLiteral("0555123456"), 1850.0,
                QString::fromUtf8(kTillCustomerPriceType), 1, 5000.0});
  // The held line repeats the bread row by hand: 2 at 20.00 make 40.00, under the barcode of
  // kTillBreadBarcode. A change of that price or barcode has to be made here too.
  conn.execute(
      QStringLiteral("INSERT INTO pending_orders (customer_name, price_type, items_json, "
                     "paid_amount, payment_method) VALUES (?, ?, ?, ?, ?)"),
      {QString::fromUtf8(kTillCustomer), QString::fromUtf8(kTillCustomerPriceType),
       QStringLiteral("[[\"Bread\", 2.0, \"20.00\", \"40.00\", \"6130002\"]]"), 0.0, QString()});
  conn.commit();
}

}  // namespace pos::test
