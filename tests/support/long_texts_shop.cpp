/*
 * Fills the shop's database with rows whose figures largely agree from table to table, so a
 * supplier's debt can be traced to the receipt and the payment behind it. Parents go in before
 * children, because later statements take ids from the last insert or look rows up by name; the
 * order of the inserts therefore matters. A second, smaller seeding adds one product with its
 * supplier and a cash sale, and gives back the sale's id. Each opens its own connection and
 * commits once, at its end.
 */
#include "support/long_texts_shop.h"

#include "core/db.h"

namespace pos::test {

void seed_long_texts_shop(const QString& stamp) {
  auto conn = connect_db();
  const QString supplier = QString::fromUtf8(kLongSupplier);
  const QString customer = QString::fromUtf8(kLongCustomer);
  const QString arabic_customer = QString::fromUtf8("مؤسسة النور للتوزيع الغذائي بالجملة والتجزئة");
  const QString admin = QString::fromUtf8(kDefaultAdminName);
  const QString& date = stamp;
  // The first ten characters are the date alone: "2026-12-29 16:32:05" gives "2026-12-29". The
  // credit sale's due date and the start of the shift are built from it, so a stamp in another
  // layout would spoil both.
  const QString day = stamp.left(10);

  conn.execute(
      "INSERT INTO categories (name, name_en, name_fr) VALUES (?, 'Oils and imported fine "
      "groceries', 'Huiles et produits d''épicerie fine importés')",
      {QString::fromUtf8("زيوت ومواد غذائية أساسية مستوردة")});
  // Read at once, since the next insert on this connection replaces the last row id; the olive oil
  // below is filed under this category.
  const qint64 category = conn.last_insert_rowid();
  // Expired before the shop's day, so the reminder card holds it on whatever day the tests run.
  conn.execute(
      "INSERT INTO products (barcode, name, name_en, name_fr, price, cost, stock, min_stock, "
      "expiry_date, category_id) VALUES (?, ?, ?, ?, 1440, 1234.5, 1234, 5, '2026-12-28', ?)",
      {QString::fromUtf8(kLongProductBarcode),
       QString::fromUtf8("زيت زيتون بكر ممتاز معصور على البارد عبوة خمسة لترات"),
       QStringLiteral("Extra virgin olive oil, cold pressed, five-litre can"),
       QStringLiteral("Huile d'olive vierge extra pressée à froid, bidon de cinq litres"),
       category});
  // Three in stock against a minimum of ten puts this product under its minimum, while the olive
  // oil has 1234 against 5.
  conn.execute(
      "INSERT INTO products (barcode, name, name_en, name_fr, price, cost, stock, min_stock) "
      "VALUES ('6139876543211', ?, 'Semolina, fine, 25 kg sack', 'Semoule fine, sac de 25 kg', "
      "2450, 2100, 3, 10)",
      {QString::fromUtf8("سميد رقيق كيس 25 كغ")});

  // The workshop: a raw material, the product made of it by its recipe, and a run of it.
  conn.execute(
      "INSERT INTO products (barcode, name, name_en, name_fr, price, cost, stock, min_stock, "
      "is_raw_material) VALUES ('6139876543212', ?, 'Soft wheat flour, type 55, 50 kg sack', "
      "'Farine de blé tendre type 55, sac de 50 kg', 0, 4250.75, 1234.5, 10, 1)",
      {QString::fromUtf8("دقيق القمح اللين من النوع 55 كيس 50 كغ")});
  conn.execute(
      "INSERT INTO products (barcode, name, name_en, name_fr, price, cost, stock, min_stock) "
      "VALUES ('6139876543213', ?, 'Hand-rolled fine couscous, 5 kg pack', 'Couscous fin roulé "
      "à la main, paquet de 5 kg', 5250, 4250.75, 1234, 5)",
      {QString::fromUtf8("كسكس رقيق مفتول باليد كيس 5 كغ")});
  conn.execute(
      "INSERT INTO recipes (finished_barcode, name) VALUES ('6139876543213', 'Couscous fin roulé "
      "à la main, recette de la maison')");
  const qint64 recipe = conn.last_insert_rowid();
  conn.execute(
      "INSERT INTO recipe_items (recipe_id, raw_barcode, qty_per_unit) VALUES (?, "
      "'6139876543212', 0.1)",
      {recipe});
  // The costs follow from the recipe: 0.1 of a sack at 4250.75 is 425.075, stored as 425.08 a
  // unit, and 1234 units make 524548.72. They are written out, not computed, so a change to the
  // flour's cost or the quantity means working them out again.
  conn.execute(
      "INSERT INTO production_orders (recipe_id, finished_barcode, finished_name, produced_qty, "
      "unit_cost, total_cost, items_json, date) VALUES (?, '6139876543213', 'Couscous fin roulé "
      "à la main, paquet de 5 kg', 1234, 425.08, 524548.72, '[]', ?)",
      {recipe, date});

  // The debt of 940 is what the purchase below leaves open, 1440 less 500 paid. The receipt, the
  // last ledger balance and the activity log's details repeat it, so these change together.
  conn.execute("INSERT INTO suppliers (name, phone, email, address, debt) VALUES (?, ?, ?, ?, 940)",
               {supplier, QStringLiteral("0661 23 45 67"),
                QStringLiteral("commandes@nour-distribution-alimentaire.dz"),
                QStringLiteral("Zone industrielle de Rouiba, lot 112, Alger")});
  const QString items = QStringLiteral(
                            "[{\"barcode\": \"%1\", \"name\": \"Huile d'olive vierge extra\", "
                            "\"qty\": 1, \"cost\": 1440, \"total\": 1440}]")
                            .arg(QString::fromUtf8(kLongProductBarcode));
  conn.execute(
      "INSERT INTO purchase_receipts (supplier_name, total_amount, paid_amount, remaining_debt, "
      "items_json, date, device_type, created_by_name) VALUES (?, 1440, 500, 940, ?, ?, "
      "'computer', ?)",
      {supplier, items, date, admin});
  // Its ledger row as a purchase writes it (the debt before, paid and after, then the lines),
  // and the payment made on it.
  conn.execute(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date, "
      "balance_after, items_json, device_type, created_by_name) VALUES (?, 'purchase', 1440, "
      "?, ?, 1440, ?, 'computer', ?)",
      {supplier, QStringLiteral("0|0|1440|Huile d'olive vierge extra#1#1440#1440"), date, items,
       admin});
  // The balance was 1440 after the purchase and is 1440 - 500 = 940 here, the supplier's stored
  // debt. Both ledger rows carry the same date, so the date does not tell which came first; the
  // order of insertion does.
  conn.execute(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date, "
      "balance_after, device_type, created_by_name) VALUES (?, ?, 500, '', ?, 940, 'computer', ?)",
      {supplier, QString::fromUtf8("سداد دين"), date, admin});

  // Both customers owe 1234567.89, under their limit of 2000000. For the first one it equals the
  // credit sale's remainder, 1236007.89 less 1440 paid.
  for (const QString& name : {customer, arabic_customer})
    conn.execute(
        "INSERT INTO customers (name, phone, debt, credit_limit) VALUES (?, '0555 12 34 56', "
        "1234567.89, 2000000)",
        {name});
  // A large sale on credit, due already, so the reminder card shows it; and a cash one.
  conn.execute(
      "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, payment_method, "
      "remaining_debt, due_date, date, items_detail, device_type, created_by_name) VALUES (?, "
      "1236007.89, 1440, 'credit', 1234567.89, ?, ?, ?, 'computer', ?)",
      {customer, day, date,
       QStringLiteral("Huile d'olive vierge extra#858#1440#1235520#%1")
           .arg(QString::fromUtf8(kLongProductBarcode)),
       admin});
  // Paid in full, so nothing remains and there is no due date. The items text holds name,
  // quantity, unit price, line total and barcode, parted by "#"; in the credit sale above, 858 at
  // 1440 gives 1235520.
  conn.execute(
      "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, payment_method, "
      "remaining_debt, due_date, date, items_detail, device_type, created_by_name) VALUES (?, "
      "1440, 1440, 'cash', 0, '', ?, ?, 'computer', ?)",
      {arabic_customer, date,
       QStringLiteral("Huile d'olive vierge extra#1#1440#1440#%1")
           .arg(QString::fromUtf8(kLongProductBarcode)),
       admin});
  // The id is looked up by name, so the customer has to be there already: no match would add no
  // payment, and two customers of that name would get one each.
  conn.execute(
      "INSERT INTO customer_payments (customer_id, amount, note, date) SELECT id, 1440, '', ? "
      "FROM customers WHERE name = ?",
      {date, customer});
  // Part of the credit sale brought back.
  conn.execute(
      "INSERT INTO sales_returns (sale_id, product_name, quantity, price, total, reason, date) "
      "SELECT id, 'Huile d''olive vierge extra', 12, 1440, 17280, 'Bidons abîmés pendant la "
      "livraison, remplacés par le fournisseur', ? FROM sales_transactions WHERE customer_name = "
      "?",
      {date, customer});

  conn.execute("INSERT INTO expenses (title, amount, note, date) VALUES (?, 1234567.89, ?, ?)",
               {QStringLiteral("Loyer du local commercial et charges"),
                QStringLiteral("Loyer de décembre, électricité et eau du dépôt"), date});
  conn.execute(
      "INSERT INTO wage_employees (name, phone, monthly_salary, balance, notes) VALUES (?, "
      "'0770 98 76 54', 45000, 1440, '')",
      {QStringLiteral("Mohamed Amine Benyoucef Boulahrouz")});
  // The highest id is that of the employee inserted just above, as long as ids rise; the amount
  // due is one monthly salary.
  conn.execute(
      "INSERT INTO wage_transactions (employee_id, type, amount, note, date) SELECT MAX(id), "
      "'due', 45000, '', ? FROM wage_employees",
      {date});
  // Comes before the shift, which finds this row by its username and copies its id and full name.
  // The shift's difference is the end cash less the expected cash: 1234567.89 - 1236007.89 =
  // -1440.
  conn.execute(
      "INSERT INTO employees (username, password, role, full_name, permissions) VALUES "
      "('caissiere_principale', '', 'cashier', 'Nour El Houda Benali-Mansouri', 'pos')");
  // Her day's shift, closed short.
  conn.execute(
      "INSERT INTO shifts (employee_id, employee_name, start_time, end_time, start_cash, "
      "end_cash, expected_cash, difference, status) SELECT id, full_name, ?, ?, 150000, "
      "1234567.89, 1236007.89, -1440, 'closed' FROM employees WHERE username = "
      "'caissiere_principale'",
      {day + QStringLiteral(" 08:00:00"), date});
  conn.execute(
      "INSERT INTO activity_log (user_name, action_type, entity_type, entity_name, details, "
      "timestamp) VALUES (?, 'إضافة', 'فاتورة شراء', ?, ?, ?)",
      {admin + QStringLiteral("#computer"), supplier,
       QStringLiteral("1,440.00 DZD, payé 500.00 DZD, reste 940.00 DZD"), date});
  // The shop's identity as its documents and settings show it.
  const struct {
    const char* key;
    const char* value;
  } identity[] = {
      {"store_name", "Supérette Nour El Houda, alimentation générale et produits du terroir"},
      {"store_phone", "0661 23 45 67 / 023 45 67 89"},
      {"store_email", "contact@superette-nour-el-houda-alimentation.dz"},
      {"store_address", "Cité des 1200 logements, bâtiment 14, local 3, Bab Ezzouar, Alger"},
      {"commercial_register_no", "16/00-1234567 B 21"},
      {"store_tax_no", "001216123456789"},
      {"statistical_id_no", "001216010203045"},
      {"bank_account_no", "00799999001234567890"},
  };
  // The keys are plain ASCII, but the values hold accented letters and have to be decoded as
  // UTF-8, or "Supérette" would be stored garbled.
  for (const auto& [key, value] : identity)
    set_setting(conn, QString::fromLatin1(key), QString::fromUtf8(value));
  conn.commit();
}

// The sale goes to the same customer name as the credit sale of the longer seeding, whose return
// is inserted for every sale under that name. Run after it, this sale gets no return; run before
// it, it would get one too.
qint64 seed_cabinet_sale(const QString& stamp) {
  auto conn = connect_db();
  const QString name = QString::fromUtf8(kCabinetName);
  const QString barcode = QString::fromLatin1(kCabinetBarcode);
  // One name fills all three language columns, so the same text is found whichever of them is
  // read.
  conn.execute(
      "INSERT INTO products (barcode, name, name_en, name_fr, price, cost, stock, min_stock) "
      "VALUES (?, ?, ?, ?, ?, 980000, 12, 1)",
      {barcode, name, name, name, kCabinetPrice});
  conn.execute("INSERT INTO suppliers (name, phone, debt) VALUES (?, '0661 98 76 54', 0)",
               {QString::fromUtf8(kCabinetSupplier)});
  // One unit is sold, so the price serves as total, amount paid, unit price and line total; the
  // single %2 argument fills both places in the items text. The 'f' format without decimals keeps
  // plain digits, where the default would turn 1250000 into 1.25e+06.
  conn.execute(
      "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, payment_method, "
      "remaining_debt, due_date, date, items_detail, device_type) VALUES (?, ?, ?, 'cash', 0, '', "
      "?, ?, 'computer')",
      {QString::fromUtf8(kLongCustomer), kCabinetPrice, kCabinetPrice, stamp,
       QStringLiteral("%1#1#%2#%2#%3").arg(name).arg(kCabinetPrice, 0, 'f', 0).arg(barcode)});
  // The sale is inserted last so that this is its id, not the product's or the supplier's.
  const qint64 sale = conn.last_insert_rowid();
  conn.commit();
  return sale;
}

}  // namespace pos::test
