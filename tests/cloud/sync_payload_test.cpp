// The bulk upload's body for a small shop: its keys in order, the rules of each item, and what
// stays out because another road carries it.
#include "cloud/sync_payload.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/qstring_printer.h"
#include "support/language_guard.h"
#include "support/png_maker.h"
#include "sync_fixture.h"

namespace pos::cloud {
namespace {

// Rows go into a test database, build_sync_payload turns them into one upload body, and the body
// is compared as JSON text, so key order and the difference between 0 and 0.0 count. The helpers
// form a chain: build reads the database, body parses the bytes, and array, keys and text pick out
// the parts a check needs. A payload is a snapshot, so a test that adds rows has to build again to
// see them. The later tests use that on purpose: they change rows after building, hand the old
// payload to mark_sent_rows and look at which rows are then marked or removed.
class SyncPayloadTest : public test::SyncFixture {
 protected:
  // Opens a connection of its own for each call, so it sees only what is committed by then. The
  // payload is returned by value and is used after that connection is gone.
  SyncPayload build() {
    auto conn = connect_db();
    return build_sync_payload(conn);
  }
  // Keeps the order in which the object yields its keys; joined with commas, one comparison covers
  // missing, extra and misplaced keys alike.
  static QStringList keys(const json::Value& object) {
    QStringList out;
    for (const auto& [k, v] : object.as_object()) out << k;
    return out;
  }
  // The body as values; written, it is the very text the payload holds.
  static json::Value body(const SyncPayload& p) {
    // A body that does not parse is recorded as a failure with its text, and an empty object
    // stands in for it.
    const std::optional<json::Value> parsed = json::parse(QString::fromUtf8(p.body));
    EXPECT_TRUE(parsed.has_value()) << p.body.toStdString();
    if (!parsed) return json::Value::object();
    // Because writing the parsed value gives back the same bytes, a check on a dumped item is a
    // check on what is sent. A parser that lost the key order or turned 0.0 into 0 would fail here
    // first.
    EXPECT_EQ(json::dump(*parsed).toUtf8(), p.body);
    return *parsed;
  }
  // Returns a copy, since the parsed body is a temporary that ends with this call. Callers bind
  // the result to a const reference, which keeps the copy alive for their whole scope.
  static json::Array array(const SyncPayload& p, const char* key) {
    return body(p).find(QString::fromLatin1(key))->as_array();
  }
  // Gives the value as JSON, so strings keep their quotes: an empty string is "\"\"", a null is
  // "null", and a key that is not there is "<absent>". Those three mean different things in the
  // body and must not be mixed up.
  static QString text(const json::Value& item, const char* key) {
    const json::Value* v = item.find(QString::fromLatin1(key));
    return v ? json::dump(*v) : QStringLiteral("<absent>");
  }
};

TEST_F(SyncPayloadTest, TopLevelKeysAndStoreFields) {
  // The fallback texts follow the current language, so it has to be fixed before the payload is
  // built.
  test::LanguageGuard en("en");
  // With these settings gone, whatever the fixture stored, the fields below show their fallbacks.
  exec(
      "DELETE FROM settings WHERE key IN ('cloud_store_name', 'store_name', 'store_status', "
      "'cloud_business_type', 'store_logo')");
  const SyncPayload p = build();
  EXPECT_EQ(keys(body(p)).join(','),
            "store_name,business_type,store_status,store_logo,products,categories,customers,"
            "suppliers,users,sales_transactions,customer_payments,supplier_purchases,"
            "supplier_payments,expenses,sales_returns,production_orders,deleted_records");
  EXPECT_EQ(text(body(p), "store_name"), "\"Unknown Store\"");
  EXPECT_EQ(text(body(p), "business_type"), "\"Miscellaneous Products\"");
  EXPECT_EQ(text(body(p), "store_status"), "\"open\"");
  EXPECT_EQ(text(body(p), "store_logo"), "\"\"");
  // Every employee goes every time, as active.
  EXPECT_EQ(json::dump(body(p).find("users")->as_array().at(0)),
            "{\"id\": 1, \"username\": \"admin\", \"full_name\": \"Admin\", \"role\": \"admin\", "
            "\"is_active\": 1, \"mobile_pin_hash\": null, \"updated_at\": null}");

  // Both names are stored, and the empty cloud_store_name still wins over 'Shop': being stored
  // decides, not having text. For the business type empty is the same as unset, so its fallback is
  // used.
  exec(
      "INSERT INTO settings (key, value) VALUES ('store_name', 'Shop'), ('cloud_store_name', ''), "
      "('cloud_business_type', ''), ('store_status', 'closed')");
  {
    // Only the language differs for the fallback here, which shows that it is translated when the
    // payload is built and not kept from the first build.
    test::LanguageGuard ar("ar");
    const SyncPayload again = build();
    // A stored empty name counts as set; an empty business type does not.
    EXPECT_EQ(text(body(again), "store_name"), "\"\"");
    EXPECT_EQ(text(body(again), "business_type"), "\"منتجات متنوعة\"");
    EXPECT_EQ(text(body(again), "store_status"), "\"closed\"");
  }
}

TEST_F(SyncPayloadTest, ProductItemsFollowTheUnitAndCategoryRules) {
  const qint64 drinks = add_category("Drinks");
  // P2 has NULL in is_synced and still counts as waiting, while P5 with 1 stays out, hence four
  // items. P1 and P2 share a category, so the empty category of P2 can only come from its raw
  // material flag.
  exec(
      "INSERT INTO products (barcode, name, price, stock, category_id, unit, is_raw_material, "
      "location, is_synced) VALUES ('P1', 'Soda', 1.5, 24, ?, 'علبة|12', 0, NULL, 0), ('P2', "
      "'Sugar', 2.0, 3, ?, 'كيس| x', 1, 'A1', NULL), ('P3', 'Tea', 3.0, 1, 999, NULL, 0, '', 0), "
      "('P4', 'Salt', 1.0, 1, NULL, 'كغ', 0, '', 0), ('P5', 'Done', 1.0, 1, NULL, '', 0, '', 1)",
      {drinks, drinks});
  const SyncPayload p = build();
  const json::Array& products = array(p, "products");
  ASSERT_EQ(products.size(), 4u);
  EXPECT_EQ(keys(products[0]).join(','),
            "barcode,name,price,cost,stock,category,price_special,price_wholesale,"
            "price_semi_wholesale,show_on_website,show_price_on_website,is_discounted,"
            "discounted_price,is_pinned,unit,can_sell_carton,sell_by_carton,can_sell_by_unit,"
            "carton_unit_name,carton_unit_quantity,carton_cost,carton_price_retail,"
            "carton_price_special,carton_price_wholesale,carton_price_semi_wholesale,carton_stock,"
            "carton_min_stock,carton_is_discounted,carton_discounted_price,name_en,name_fr,unit_en,"
            "unit_fr,is_raw_material,expiry_date,show_expiry_on_website,min_stock,location");
  // The fields hold JSON text, quotes included. The unit is sent as stored and also split at the
  // bar: 'علبة|12' gives the name 'علبة' and 12 pieces, and 'كغ', without a bar, gives itself and
  // 1.
  struct Expect {
    const char* category;
    const char* unit_name;
    const char* pieces;
    const char* unit;
    const char* location;
  };
  const Expect expected[] = {
      {"\"Drinks\"", "\"علبة\"", "12", "\"علبة|12\"", "\"\""},
      // A raw material goes without its category; a count that is no number counts one.
      {"\"\"", "\"كيس\"", "1", "\"كيس| x\"", "\"A1\""},
      // A category that is gone leaves the name empty; no unit is one piece, sent as null.
      {"\"\"", "\"قطعة\"", "1", "null", "\"\""},
      {"\"\"", "\"كغ\"", "1", "\"كغ\"", "\"\""},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(text(products[i], "category"), expected[i].category);
    EXPECT_EQ(text(products[i], "carton_unit_name"), expected[i].unit_name);
    EXPECT_EQ(text(products[i], "carton_unit_quantity"), expected[i].pieces);
    EXPECT_EQ(text(products[i], "unit"), expected[i].unit);
    EXPECT_EQ(text(products[i], "location"), expected[i].location);
    EXPECT_EQ(text(products[i], "image"), "<absent>");
  }
  // The payload's own count agrees with the items in the body; P5 is in neither.
  EXPECT_EQ(p.products, 4);
}

TEST_F(SyncPayloadTest, PicturesGoInlineAsPngDataWhateverTheirFormat) {
  QDir().mkpath("assets");
  const QByteArray png = test::png_of_size(4, 3, true);
  // The name says .jpg but the bytes are PNG. The expected text is those bytes unchanged in base64
  // behind an image/png label, so the file's extension has no say.
  QFile file("assets/one.jpg");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(png);
  // Closing writes out what is buffered; the payload reads the file by its path and needs it
  // complete.
  file.close();
  const QString data = "\"data:image/png;base64," + QString::fromLatin1(png.toBase64()) + "\"";
  // The category with an empty name is left out, picture or not, so two of the three go. A missing
  // file drops the image key altogether, unlike the store logo, which is sent as an empty string
  // when there is none.
  exec(
      "INSERT INTO categories (name, image_path) VALUES ('WithPicture', 'assets/one.jpg'), "
      "('Without', 'assets/missing.jpg'), ('', 'assets/one.jpg')");
  // Reading /dev/zero to its end would not finish, so a path has to be turned down before its
  // content is read.
  exec(
      "INSERT INTO products (barcode, name, image_path, carton_image, is_synced) VALUES ('P1', "
      "'A', 'assets/one.jpg', 'assets/one.jpg', 0), ('P2', 'B', '/dev/zero', 'assets', 0)");
  // The settings may already hold a logo row, and a plain insert would then fail on the key.
  exec(
      "INSERT INTO settings (key, value) VALUES ('store_logo', 'assets/one.jpg') ON "
      "CONFLICT(key) DO UPDATE SET value = excluded.value");
  const SyncPayload p = build();
  EXPECT_EQ(text(body(p), "store_logo"), data);
  const json::Array& categories = array(p, "categories");
  ASSERT_EQ(categories.size(), 2u);
  EXPECT_EQ(text(categories[0], "image"), data);
  EXPECT_EQ(text(categories[1], "image"), "<absent>");
  const json::Array& products = array(p, "products");
  EXPECT_EQ(text(products[0], "image"), data);
  EXPECT_EQ(text(products[0], "carton_image"), data);
  // A device or a folder is no picture file.
  EXPECT_EQ(text(products[1], "image"), "<absent>");
  EXPECT_EQ(text(products[1], "carton_image"), "<absent>");
}

TEST_F(SyncPayloadTest, OtherTablesAndWhatOtherRoadsCarry) {
  // The price_type column is sent under the name default_price_type, and columns not set here go
  // as null, as the full text below shows.
  exec(
      "INSERT INTO customers (id, name, phone, debt, credit_limit, allow_credit, debt_status, "
      "price_type, loyalty_points, is_synced) VALUES (10, 'Ali', '05', 0.0, 1000.0, 1, 'active', "
      "'جملة', 0, 0)");
  // Known to the service: it goes with the service's id, by which the service takes it.
  exec("INSERT INTO customers (id, name, remote_id, is_synced) VALUES (11, 'Nadia', 'c7', 0)");
  exec(
      "INSERT INTO suppliers (id, name, phone, debt, notes, is_synced) VALUES (7, 'Karim', '06', "
      "12.5, 'n', 0)");
  exec(
      "INSERT INTO sales_transactions (id, customer_name, total_amount, date, items_detail, "
      "is_synced) VALUES (3, 'Ali', 20.0, '2026-01-01 10:00:00', 'x#1#20#20#P1', 0)");
  // The ledger's first row points to this receipt. The receipt itself is not in the body:
  // supplier_purchases is checked to be empty at the end.
  exec("INSERT INTO purchase_receipts (id, supplier_name, date) VALUES (1, 'Karim', '2026-01-02')");
  exec(
      "INSERT INTO supplier_transactions (id, supplier_name, type, amount, date, is_synced, "
      "remote_id, receipt_id, service_key) VALUES (1, 'Karim', 'شراء مشتريات', 50.0, "
      "'2026-01-02', 0, NULL, 1, 'd1:supplier_transactions:1'), (2, 'Karim', 'سداد دين', 10.0, "
      "'2026-01-03', 0, NULL, NULL, NULL), (3, 'Karim', 'purchase', 30.0, '2026-01-04', 0, 'r9', "
      "NULL, NULL), (4, 'Karim', NULL, 1.0, '2026-01-05', 0, NULL, NULL, NULL)");
  exec(
      "INSERT INTO sales_returns (id, sale_id, product_name, quantity, is_synced) VALUES (5, 3, "
      "'x', 1, 0)");
  exec(
      "INSERT INTO production_orders (id, finished_barcode, produced_qty, is_synced) VALUES (6, "
      "'F1', 2, 0)");
  // Of these six deletions only those of products and categories go in this body. The trailing
  // space in 'Old ' has to survive, as the category is named by this text alone.
  exec(
      "INSERT INTO deleted_records (id, table_name, remote_id) VALUES (1, 'products', 'P9'), (2, "
      "'expenses', 'u-1'), (3, 'purchase_receipts', '4'), (4, 'supplier_transactions', '5'), (5, "
      "'wage_employees', '6'), (6, 'categories', 'Old ')");
  const SyncPayload p = build();
  EXPECT_EQ(json::dump(array(p, "customers").at(0)),
            "{\"id\": 10, \"name\": \"Ali\", \"phone\": \"05\", \"debt\": 0.0, \"credit_limit\": "
            "1000.0, \"allow_credit\": 1, \"debt_status\": \"active\", \"default_price_type\": "
            "\"جملة\", \"loyalty_points\": 0, \"notes\": null, \"commercial_register_no\": null, "
            "\"tax_id_no\": null, \"statistical_id_no\": null, \"address\": null, \"email\": "
            "null, \"opening_debt\": 0.0}");
  // The remote_id key is added at the end only for a customer that has one; for Ali above it is
  // absent, not null.
  EXPECT_EQ(keys(array(p, "customers").at(1)).join(','),
            "id,name,phone,debt,credit_limit,allow_credit,debt_status,default_price_type,"
            "loyalty_points,notes,commercial_register_no,tax_id_no,statistical_id_no,address,"
            "email,opening_debt,remote_id");
  EXPECT_EQ(text(array(p, "customers").at(1), "remote_id"), "\"c7\"");
  EXPECT_EQ(json::dump(array(p, "suppliers").at(0)),
            "{\"id\": 7, \"name\": \"Karim\", \"phone\": \"06\", \"debt\": 12.5, \"notes\": \"n\", "
            "\"opening_debt\": 0.0}");
  EXPECT_EQ(keys(array(p, "sales_transactions").at(0)).join(','),
            "id,customer_name,employee_id,shift_id,total_amount,discount,paid_amount,"
            "payment_method,remaining_debt,notes,date,items_detail,due_date,service_key");
  // Debt payments go by their push, the phone purchase edited here by its relay, a row without
  // a type nowhere.
  const json::Array& ledger = array(p, "supplier_payments");
  ASSERT_EQ(ledger.size(), 1u);
  // The amount column goes as payment_amount, and items_json stays null although the row has a
  // receipt.
  EXPECT_EQ(json::dump(ledger[0]),
            "{\"id\": 1, \"supplier_name\": \"Karim\", \"type\": \"شراء مشتريات\", "
            "\"payment_amount\": 50.0, \"note\": null, \"date\": \"2026-01-02\", \"items_json\": "
            "null, \"service_key\": \"d1:supplier_transactions:1\"}");
  // Sale 3 was given neither a remote_id nor a service_key, so its return carries just the local
  // sale_id.
  EXPECT_EQ(keys(array(p, "sales_returns").at(0)).join(','),
            "id,sale_id,product_name,quantity,price,total,reason,date");
  EXPECT_EQ(keys(array(p, "production_orders").at(0)).join(','),
            "id,recipe_id,finished_barcode,finished_name,produced_qty,unit_cost,total_cost,"
            "items_json,employee_id,date,service_key");
  EXPECT_EQ(json::dump(*body(p).find("deleted_records")),
            "[{\"table\": \"products\", \"id\": \"P9\"}, {\"table\": \"categories\", \"id\": "
            "\"Old \"}]");
  // Only the deletions in the body are listed, by their row ids. Marking removes what is listed,
  // so rows 2 to 5 have to be missing here or they would be lost before they are sent.
  EXPECT_EQ(p.tombstone_ids, (std::vector<qint64>{1, 6}));
  // The three keys stay in the body with empty arrays.
  for (const char* key : {"customer_payments", "supplier_purchases", "expenses"})
    EXPECT_TRUE(array(p, key).empty()) << key;
}

// A sale corrected here goes with the service's id when the service gave it one (pulled from
// another computer or the phone), so the service changes that sale; an own sale goes by its
// identity alone, whatever "st_" id it came back under. A return names its sale the same way.
TEST_F(SyncPayloadTest, ASaleGoesWithTheServicesIdOnlyWhereTheServiceGaveIt) {
  // The four sales are the four combinations that matter: a service id alone, an "st_" id with a
  // service_key, a service_key alone, and an empty remote_id, which counts as none.
  exec(
      "INSERT INTO sales_transactions (id, customer_name, total_amount, remote_id, service_key, "
      "is_synced) VALUES (1, 'Ali', 10, 's7', NULL, 0), (2, 'Ali', 20, 'st_2', "
      "'d1:sales_transactions:2', 0), (3, 'Ali', 30, NULL, 'd1:sales_transactions:3', 0), (4, "
      "'Ali', 40, '', NULL, 0)");
  const SyncPayload p = build();
  const json::Array& sales = array(p, "sales_transactions");
  ASSERT_EQ(sales.size(), 4u);
  const QString plain =
      "id,customer_name,employee_id,shift_id,total_amount,discount,paid_amount,payment_method,"
      "remaining_debt,notes,date,items_detail,due_date,service_key";
  EXPECT_EQ(keys(sales[0]).join(','), plain + ",remote_id");
  EXPECT_EQ(text(sales[0], "remote_id"), "\"s7\"");
  for (size_t i = 1; i < sales.size(); ++i) EXPECT_EQ(keys(sales[i]).join(','), plain) << i;

  // A return names its sale as the service knows it; its sale's id here names none there.
  exec(
      "INSERT INTO sales_returns (id, sale_id, product_name, quantity, is_synced) VALUES (1, 1, "
      "'x', 1, 0), (2, 2, 'x', 1, 0), (3, 4, 'x', 1, 0)");
  // The sales are still waiting, as nothing was marked, but the first payload was read before the
  // returns existed.
  const SyncPayload again = build();
  const json::Array& returns = array(again, "sales_returns");
  ASSERT_EQ(returns.size(), 3u);
  const QString head = "id,sale_id,product_name,quantity,price,total,reason,date";
  EXPECT_EQ(keys(returns[0]).join(','), head + ",sale_remote_id");
  EXPECT_EQ(text(returns[0], "sale_remote_id"), "\"s7\"");
  EXPECT_EQ(keys(returns[1]).join(','), head + ",sale_service_key");
  EXPECT_EQ(text(returns[1], "sale_service_key"), "\"d1:sales_transactions:2\"");
  // Sale 4 has an empty remote_id and no service_key, so there is nothing to name it by and no key
  // is added.
  EXPECT_EQ(keys(returns[2]).join(','), head);
}

TEST_F(SyncPayloadTest, MarkingKeepsRowsChangedSinceTheyWereRead) {
  const qint64 cat = add_category("Drinks", 0);
  add_product("P1", "Soda", cat);
  add_product("P2", "Tea", cat);
  exec("INSERT INTO deleted_records (id, table_name, remote_id) VALUES (1, 'products', 'P9')");
  // Has to be read before the changes below; they are what marking must notice.
  const SyncPayload p = build();
  // Meanwhile: a sale lowers one product's stock and another deletion is written.
  exec("UPDATE products SET stock = 4 WHERE barcode = 'P2'");
  exec("INSERT INTO deleted_records (id, table_name, remote_id) VALUES (2, 'products', 'P8')");
  auto conn = connect_db();
  // The count covers marked rows only: deletion 1 is removed by the same call and is not in it.
  EXPECT_EQ(mark_sent_rows(conn, p), 2);  // the category and P1
  EXPECT_EQ(value("SELECT is_synced FROM products WHERE barcode = 'P1'").toInt(), 1);
  EXPECT_EQ(value("SELECT is_synced FROM products WHERE barcode = 'P2'").toInt(), 0);
  EXPECT_EQ(value("SELECT is_synced FROM categories WHERE name = 'Drinks'").toInt(), 1);
  // Deletion 2 was written after the payload was read, so its id is not among those sent and it
  // stays for the next upload.
  EXPECT_EQ(value("SELECT group_concat(id) FROM deleted_records").toString(), "2");
}

// What happens to a sent product while the answer is awaited decides whether it is marked.
TEST_F(SyncPayloadTest, OnlyRowsStillHoldingWhatWasSentAreMarked) {
  // One product is all there is to mark, so the same number serves as the expected count and as
  // the expected is_synced.
  struct Case {
    const char* meanwhile;  // run on the product "P" after the payload was read
    int marked;
  };
  // The values decide, not whether an UPDATE ran: writing the same name and price back still marks
  // the row. The comparison is strict about type, so 'Tea' as a BLOB is a change, and about
  // fractions, so 10.5 is not 10. A row deleted and added again under the same barcode counts as
  // changed, here with price 12 for 10.
  const Case cases[] = {
      {"", 1},
      {"UPDATE products SET name = name, price = price WHERE barcode = 'P'", 1},
      {"UPDATE products SET stock = 4 WHERE barcode = 'P'", 0},
      {"UPDATE products SET location = 'Shelf 2' WHERE barcode = 'P'", 0},
      {"UPDATE products SET price = 10.5 WHERE barcode = 'P'", 0},
      {"UPDATE products SET name_en = CAST('Tea' AS BLOB) WHERE barcode = 'P'", 0},
      {"DELETE FROM products WHERE barcode = 'P'; INSERT INTO products (barcode, name, price, "
       "name_en, is_synced) VALUES ('P', 'Tea', 12, 'Tea', 0)",
       0},
  };
  for (const Case& c : cases) {
    // Rows left by the case before, or a waiting category, would add to the count of marked rows.
    exec("DELETE FROM products");
    exec("DELETE FROM categories");
    exec(
        "INSERT INTO products (barcode, name, price, name_en, is_synced) VALUES "
        "('P', 'Tea', 10, 'Tea', 0)");
    const SyncPayload p = build();
    ASSERT_EQ(p.products, 1);
    // The last case is two statements, run one after the other, and the empty case gives none. No
    // text inside a statement may hold a semicolon, as the split would cut it there.
    for (const QString& statement : QString(c.meanwhile).split(';', Qt::SkipEmptyParts))
      exec(statement.trimmed());
    auto conn = connect_db();
    EXPECT_EQ(mark_sent_rows(conn, p), c.marked) << c.meanwhile;
    EXPECT_EQ(value("SELECT is_synced FROM products WHERE barcode = 'P'").toInt(), c.marked)
        << c.meanwhile;
  }
}

TEST_F(SyncPayloadTest, LongKeyListsAreMarkedInSeveralStatements) {
  // Past SQLite's parameter limit of older builds (999) and several of our chunks.
  {
    auto c = connect_db();
    // One transaction for all the inserts. It must be committed before build, whose separate
    // connection would not see the rows otherwise.
    db::WriteTransaction txn(c);
    // Two full chunks and a rest of 7, so the keys need three statements and the last one is not
    // full.
    for (int i = 0; i < 2 * db::kKeysPerStatement + 7; ++i)
      c.execute("INSERT INTO products (barcode, name, is_synced) VALUES (?, 'x', 0)",
                {QString("B%1").arg(i)});
    // One more than a chunk, so the second statement removes a single row; a loop that stops after
    // the full chunks would leave it behind.
    for (int i = 0; i < db::kKeysPerStatement + 1; ++i)
      c.execute("INSERT INTO deleted_records (table_name, remote_id) VALUES ('products', ?)",
                {QString("D%1").arg(i)});
    txn.commit();
  }
  const SyncPayload p = build();
  auto conn = connect_db();
  // The result is the sum over all the statements, not the count of the last one, which would be
  // 7.
  EXPECT_EQ(mark_sent_rows(conn, p), 2 * db::kKeysPerStatement + 7);
  EXPECT_EQ(value("SELECT COUNT(*) FROM products WHERE is_synced = 0").toInt(), 0);
  EXPECT_EQ(value("SELECT COUNT(*) FROM deleted_records").toInt(), 0);
}

}  // namespace
}  // namespace pos::cloud
