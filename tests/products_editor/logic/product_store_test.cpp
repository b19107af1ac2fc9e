/*
 * Drives saving, deleting and loading of products against the test's database and compares the
 * stored rows, the activity log, the tombstones and the files under "assets". An add passes no
 * EditTarget, while an edit passes one that target_of reads from the stored row, so it holds the
 * values the form was opened with. When a target is taken therefore matters: some tests change or
 * delete the row between taking it and saving. Refused operations are also checked for what they
 * leave behind, because the row, its log entry, its tombstone and its pictures have to stand or
 * fall together.
 */
#include "products_editor/logic/product_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "core/db.h"
#include "core/translator.h"
#include "editor_fixture.h"
#include "support/log_failure.h"
#include "support/png_maker.h"

namespace pos::products {
namespace {

using test::EditorTest;

class ProductStoreTest : public EditorTest {
 protected:
  // The base set-up has to run first, so that the category goes into the database of this test and
  // not into one used before it.
  void SetUp() override {
    EditorTest::SetUp();
    cat = add_category("مشروبات", "Drinks");
    user.full_name = "Sara";
  }

  // A form with every field set to something other than its default.
  ProductForm full_form() {
    // The blanks around texts such as " 6131 " are there to be trimmed by the save. The carton
    // quantities agree with the pieces: 24 / 12 = 2 and 6 / 12 = 0.5. No picture is set, so tests
    // that need one add it themselves.
    ProductForm f;
    f.language = "ar";
    f.barcode = " 6131 ";
    f.name = " عصير ";
    f.other_names = {{"en", " Juice "}, {"fr", "Jus"}};
    f.cost = "80";
    f.price_special = "95.5";
    f.price_wholesale = "90";
    f.price_semi_wholesale = "92";
    f.price = "100";
    f.stock = "24";
    f.min_stock = "6";
    f.category_id = cat;
    f.location = " A-3 ";
    f.unit_name = " علبة ";
    f.unit_count = "12";
    f.can_sell_carton = true;
    f.carton_cost = "900";
    f.carton_price_special = "1100";
    f.carton_price_wholesale = "1000";
    f.carton_price_semi_wholesale = "1050";
    f.carton_price = "1150";
    f.carton_stock = "2";
    f.carton_min_stock = "0.5";
    f.is_pinned = true;
    f.is_raw_material = true;
    f.show_on_website = true;
    f.show_price_on_website = false;
    f.is_discounted = true;
    f.discounted_price = "85";
    f.carton_is_discounted = true;
    f.carton_discounted_price = "1000";
    f.expiry_date = " 2026-12-31 ";
    f.show_expiry_on_website = true;
    f.unit_en = " Box ";
    f.unit_fr = "Boîte";
    return f;
  }

  // Rows come in the order they were written, each as a list of six values in the order of the
  // SELECT. Each row is wrapped in a QVariant, because appending a bare QVariantList would add its
  // values one by one and flatten the result.
  QVariantList activity_rows() {
    auto conn = connect_db();
    QVariantList out;
    for (const auto& r :
         conn.execute("SELECT user_name, action_type, entity_type, entity_name, details, "
                      "is_synced FROM activity_log ORDER BY id"))
      out << QVariant(r.values());
    return out;
  }

  QVariantList tombstones() {
    auto conn = connect_db();
    QVariantList out;
    for (const auto& r : conn.execute("SELECT table_name, remote_id FROM deleted_records"))
      out << QVariant(r.values());
    return out;
  }

  // Takes a snapshot of the product as it is stored now, with its name in the given language. A
  // missing product gives nullopt, which save_product would take as an add, so a test that means
  // to edit has to make sure that the barcode exists.
  std::optional<EditTarget> target_of(const QString& barcode, const QString& lang = "ar") {
    const auto product = load_product_for_edit(barcode);
    if (!product) return std::nullopt;
    return edit_target_of(*product, lang);
  }

  qint64 cat = 0;
  UserData user;
};

TEST_F(ProductStoreTest, AddWritesEveryFieldWithItsActivityRow) {
  ProductForm f = full_form();
  // One picture is smaller than the stored size (40 x 30) and the other larger (600 x 700), so
  // both scaling up and scaling down are covered.
  f.image_path = make_picture("shot.png");
  f.carton_image = make_picture("box.png", QSize(600, 700));

  const SaveResult r = save_product(f, std::nullopt, &user);
  ASSERT_EQ(r.status, SaveStatus::saved) << r.detail.toStdString();

  const auto row =
      connect_db().fetch_one("SELECT * FROM products WHERE barcode = ?", {QStringLiteral("6131")});
  ASSERT_TRUE(row);
  // The expected values are the trimmed ones. The unit name and count of the form end up in one
  // column, joined by a bar: " علبة " and "12" become "علبة|12". The Arabic name goes to "name",
  // the other two to their own columns.
  const std::vector<std::pair<QString, QVariant>> want = {{"barcode", "6131"},
                                                          {"name", "عصير"},
                                                          {"price", 100.0},
                                                          {"cost", 80.0},
                                                          {"stock", 24},
                                                          {"category_id", cat},
                                                          {"price_special", 95.5},
                                                          {"price_wholesale", 90.0},
                                                          {"price_semi_wholesale", 92.0},
                                                          {"min_stock", 6},
                                                          {"is_pinned", 1},
                                                          {"show_on_website", 1},
                                                          {"show_price_on_website", 0},
                                                          {"is_discounted", 1},
                                                          {"discounted_price", 85.0},
                                                          {"unit", "علبة|12"},
                                                          {"can_sell_carton", 1},
                                                          {"carton_cost", 900.0},
                                                          {"carton_price", 1150.0},
                                                          {"carton_price_special", 1100.0},
                                                          {"carton_price_wholesale", 1000.0},
                                                          {"carton_price_semi_wholesale", 1050.0},
                                                          {"carton_stock", 2.0},
                                                          {"carton_min_stock", 0.5},
                                                          {"name_en", "Juice"},
                                                          {"name_fr", "Jus"},
                                                          {"carton_is_discounted", 1},
                                                          {"carton_discounted_price", 1000.0},
                                                          {"unit_en", "Box"},
                                                          {"unit_fr", "Boîte"},
                                                          {"is_raw_material", 1},
                                                          {"expiry_date", "2026-12-31"},
                                                          {"show_expiry_on_website", 1},
                                                          {"location", "A-3"}};
  // Values are compared as text, where the real 100.0 and the integer 100 look the same. The
  // storage types therefore need the separate typeof checks below.
  for (const auto& [col, value] : want)
    EXPECT_EQ((*row)[col].toString(), value.toString()) << col.toStdString();
  // Integers stay integers and prices stay reals in the row.
  EXPECT_EQ(product_value("6131", "typeof(stock)").toString(), "integer");
  EXPECT_EQ(product_value("6131", "typeof(price)").toString(), "real");
  // A saved row counts as not yet synchronised, and its time is that of the fixed clock set by the
  // fixture.
  EXPECT_EQ(product_value("6131", "is_synced").toInt(), 0);
  EXPECT_EQ(product_value("6131", "last_updated").toString(), "2025-03-04 10:20:30");

  // Both pictures were stored as 512 x 512 JPEG copies under "assets".
  const QString image = (*row)["image_path"].toString();
  const QString carton = (*row)["carton_image"].toString();
  EXPECT_TRUE(image.startsWith("assets/product_") && image.endsWith(".jpg")) << image.toStdString();
  EXPECT_TRUE(carton.startsWith("assets/carton_")) << carton.toStdString();
  // The stored path is relative and opens here only because the working directory is the program
  // folder.
  EXPECT_EQ(QImage(image).size(), QSize(512, 512));
  EXPECT_EQ(QImage(carton).size(), QSize(512, 512));
  // The result hands back the path of the stored copy, not that of the picture the form named.
  EXPECT_EQ(r.image_path, image);

  const QVariantList log = activity_rows();
  ASSERT_EQ(log.size(), 1);
  // The user's full name gets the suffix "#computer", and the log uses the trimmed name and
  // barcode. The closing 0 is is_synced.
  EXPECT_EQ(log[0].toList(), (QVariantList{"Sara#computer", "إضافة", "منتج", "عصير",
                                           "إضافة المنتج: عصير (باركود: 6131)", 0}));
}

// The main name belongs to the form's language, and the Arabic text fills "name" when there is
// one. "Butter" typed in English with "زبدة" as Arabic name gives name "زبدة" and name_en
// "Butter". A blank Arabic name counts as none, so the French "Yaourt" is used for "name" as well
// as for name_fr.
TEST_F(ProductStoreTest, NamesComeFromTheirLanguagesWithTheMainNameAsArabicFallback) {
  struct Case {
    QString lang, main;
    QHash<QString, QString> others;
    QString name, name_en, name_fr;
  } cases[] = {
      {"ar", "حليب", {{"en", "Milk"}, {"fr", ""}}, "حليب", "Milk", ""},
      {"en", "Cream", {{"ar", ""}, {"fr", "Crème"}}, "Cream", "Cream", "Crème"},
      {"en", "Butter", {{"ar", "زبدة"}, {"fr", ""}}, "زبدة", "Butter", ""},
      {"fr", "Yaourt", {{"ar", " "}, {"en", "Yogurt"}}, "Yaourt", "Yogurt", "Yaourt"},
  };
  int n = 0;
  for (const auto& c : cases) {
    ProductForm f;
    f.language = c.lang;
    // Rows of earlier cases stay in the table, so each case needs a barcode and names of its own
    // to pass the checks for taken ones.
    f.barcode = QString("B%1").arg(++n);
    f.name = c.main;
    f.other_names = c.others;
    f.category_id = cat;
    ASSERT_EQ(save_product(f, std::nullopt, &user).status, SaveStatus::saved) << n;
    EXPECT_EQ(product_value(f.barcode, "name").toString(), c.name) << n;
    EXPECT_EQ(product_value(f.barcode, "name_en").toString(), c.name_en) << n;
    EXPECT_EQ(product_value(f.barcode, "name_fr").toString(), c.name_fr) << n;
  }
}

// The detail of a refusal names the other product by what the user did not type: a taken barcode
// gives that product's name, a taken name gives its barcode. When both are taken the barcode is
// reported. Blank text counts as missing, and the name is trimmed before it is compared, so " شاي
// " is found as taken.
TEST_F(ProductStoreTest, ChecksStopTheSaveBeforeAnythingIsWritten) {
  add_product("111", "شاي", {{"name_en", "Tea"}});
  struct Case {
    const char* what;
    QString lang, barcode, name;
    bool category;
    SaveStatus status;
    QString detail;
  } cases[] = {
      {"empty barcode", "ar", "  ", "قهوة", true, SaveStatus::missing_barcode_or_name, ""},
      {"blank name", "ar", "222", "   ", true, SaveStatus::missing_barcode_or_name, ""},
      {"no category", "ar", "222", "قهوة", false, SaveStatus::missing_category, ""},
      {"barcode taken", "ar", "111", "قهوة", true, SaveStatus::barcode_taken, "شاي"},
      {"name taken", "ar", "222", " شاي ", true, SaveStatus::name_taken, "111"},
      {"both taken: barcode first", "ar", "111", "شاي", true, SaveStatus::barcode_taken, "شاي"},
      // An English name is compared with the English names of the other products.
      {"english name taken", "en", "222", "Tea", true, SaveStatus::name_taken, "111"},
      {"arabic text in english", "en", "222", "شاي", true, SaveStatus::saved, ""},
      {"case matters", "en", "223", "tea", true, SaveStatus::saved, ""},
  };
  // The order of the cases matters, because the saved ones stay in the table. Barcode 222 is free
  // until "arabic text in english" stores it, so the case after it has to use 223.
  for (const auto& c : cases) {
    ProductForm f;
    f.language = c.lang;
    f.barcode = c.barcode;
    f.name = c.name;
    if (c.category) f.category_id = cat;
    const int before = product_count();
    const SaveResult r = save_product(f, std::nullopt, &user);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.detail, c.detail) << c.what;
    if (c.status != SaveStatus::saved) {
      EXPECT_EQ(product_count(), before) << c.what;
    }
  }
}

// An edited product would find itself when its own barcode and name are looked up, so the first
// save passes only if unchanged values are not checked. The two later saves each change one of
// them to a value that the other product holds.
TEST_F(ProductStoreTest, EditSkipsTheChecksOfAnUnchangedBarcodeAndName) {
  add_product("111", "شاي", {{"category_id", cat}});
  add_product("222", "قهوة", {{"category_id", cat}});
  const auto target = target_of("111");
  ASSERT_TRUE(target);

  ProductForm f = full_form();
  f.barcode = "111";
  f.name = "شاي";
  EXPECT_EQ(save_product(f, target, &user).status, SaveStatus::saved);

  f.barcode = "222";
  // The target is read again because the save above has changed the stored row.
  SaveResult r = save_product(f, target_of("111"), &user);
  EXPECT_EQ(r.status, SaveStatus::barcode_taken);
  EXPECT_EQ(r.detail, "قهوة");

  f.barcode = "111";
  f.name = "قهوة";
  r = save_product(f, target_of("111"), &user);
  EXPECT_EQ(r.status, SaveStatus::name_taken);
  EXPECT_EQ(r.detail, "222");
}

// The check wants a date that exists, but the text is stored as typed apart from outer blanks:
// "2025-2-3" is not padded to "2025-02-03". 29 February passes in 2024, a leap year, while 30
// February and month 13 are refused. So are a two-digit year, slashes, trailing text and Arabic
// digits, although number fields do take Arabic digits.
TEST_F(ProductStoreTest, ExpiryMustBeARealDateAndIsStoredAsTyped) {
  struct Case {
    QString typed;
    bool ok;
    QString stored;
  } cases[] = {
      {"2025-2-3", true, "2025-2-3"},
      {" 2026-12-31 ", true, "2026-12-31"},
      {"", true, ""},
      {"2024-02-29", true, "2024-02-29"},
      {"2025-02-30", false, ""},
      {"2025-13-01", false, ""},
      {"25-01-01", false, ""},
      {"2025/01/01", false, ""},
      {"2025-01-01x", false, ""},
      {"٢٠٢٥-٠١-٠١", false, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    ProductForm f;
    f.barcode = QString("E%1").arg(++n);
    // The barcode doubles as the name, which keeps both unique among the cases already saved.
    f.name = f.barcode;
    f.category_id = cat;
    f.expiry_date = c.typed;
    const SaveResult r = save_product(f, std::nullopt, &user);
    EXPECT_EQ(r.status, c.ok ? SaveStatus::saved : SaveStatus::bad_expiry) << c.typed.toStdString();
    if (c.ok) {
      EXPECT_EQ(product_value(f.barcode, "expiry_date").toString(), c.stored);
    }
  }
}

// An empty field is 0, but one that holds only blanks is refused. Blanks around a number are
// allowed and a decimal comma is not; Arabic digits are read, yet "١٢٫٥" with the Arabic decimal
// sign is refused. Piece stock is cut towards zero, so "7.9" gives 7 and "-2.5" gives -2, while
// carton stock keeps its fraction.
TEST_F(ProductStoreTest, NumberFieldsFollowTheNumberRule) {
  struct Case {
    // A pointer to member lets one table drive different form fields; the loop writes the typed
    // text through it.
    QString ProductForm::*field;
    QString typed;
    const char* column;
    std::optional<double> stored;  // none: refused
    // For a refused number the detail of the result is the translation key of the field's label,
    // not a finished text.
    QString label_key;
  } cases[] = {
      {&ProductForm::price, "12,5", "price", std::nullopt, "pt_retail_price"},
      {&ProductForm::price, " 12.5 ", "price", 12.5, ""},
      {&ProductForm::price, "", "price", 0.0, ""},
      {&ProductForm::price, "   ", "price", std::nullopt, "pt_retail_price"},
      {&ProductForm::price, "١٢٫٥", "price", std::nullopt, "pt_retail_price"},
      {&ProductForm::cost, "١٢", "cost", 12.0, ""},
      {&ProductForm::cost, "1e3", "cost", 1000.0, ""},
      {&ProductForm::stock, "7.9", "stock", 7.0, ""},
      {&ProductForm::stock, "-2.5", "stock", -2.0, ""},
      {&ProductForm::min_stock, "abc", "min_stock", std::nullopt, "pt_min_qty"},
      {&ProductForm::carton_stock, "2.5", "carton_stock", 2.5, ""},
      {&ProductForm::carton_discounted_price, "x", "carton_discounted_price", std::nullopt,
       "pt_discounted_price_label"},
  };
  int n = 0;
  for (const auto& c : cases) {
    ProductForm f;
    f.barcode = QString("N%1").arg(++n);
    f.name = f.barcode;
    f.category_id = cat;
    f.*(c.field) = c.typed;
    // Each case brings a new picture, so a save that stored pictures before it checked the numbers
    // would show up as an extra file. The source lies outside "assets" and does not count itself.
    f.image_path = make_picture(QString("p%1.png").arg(n));
    const QStringList before = asset_files();
    const SaveResult r = save_product(f, std::nullopt, &user);
    if (!c.stored) {
      EXPECT_EQ(r.status, SaveStatus::bad_number) << c.typed.toStdString();
      EXPECT_EQ(r.detail, c.label_key) << c.typed.toStdString();
      // An invalid value means that there is no row with this barcode.
      EXPECT_FALSE(product_value(f.barcode, "barcode").isValid());
      EXPECT_EQ(asset_files(), before) << "a refused save stores no picture";
    } else {
      ASSERT_EQ(r.status, SaveStatus::saved) << c.typed.toStdString();
      EXPECT_DOUBLE_EQ(product_value(f.barcode, c.column).toDouble(), *c.stored)
          << c.typed.toStdString();
    }
  }
}

// The product starts out synchronised, so the 0 found in is_synced afterwards shows that the edit
// has reset it.
TEST_F(ProductStoreTest, EditChangingTheBarcodeLeavesATombstoneOfTheOldOne) {
  add_product("A", "شاي", {{"category_id", cat}, {"remote_id", "r-9"}, {"is_synced", 1}});
  ProductForm f = full_form();
  f.barcode = "B";
  f.name = "شاي";
  const SaveResult r = save_product(f, target_of("A"), &user);
  ASSERT_EQ(r.status, SaveStatus::saved) << r.detail.toStdString();

  // The tombstone holds the old barcode in its remote_id column, not the "r-9" that the product
  // row has there.
  EXPECT_EQ(tombstones(), (QVariantList{QVariant(QVariantList{"products", "A"})}));
  EXPECT_FALSE(product_value("A", "barcode").isValid());
  // The same row has been given the new barcode: what the form does not know, such as remote_id,
  // is still there.
  EXPECT_EQ(product_value("B", "remote_id").toString(), "r-9");
  EXPECT_EQ(product_value("B", "is_synced").toInt(), 0);
  const QVariantList log = activity_rows();
  ASSERT_EQ(log.size(), 1);
  // The slice leaves out the user and is_synced. The text of the log names the new barcode, not
  // the old one.
  EXPECT_EQ(log[0].toList().mid(1, 4),
            (QVariantList{"تعديل", "منتج", "شاي", "تعديل المنتج: شاي (باركود: B)"}));

  // Keeping the barcode leaves no tombstone.
  f.name = "شاي أخضر";
  // The target has to be read under the new barcode, because no product is stored under "A" any
  // more.
  ASSERT_EQ(save_product(f, target_of("B"), &user).status, SaveStatus::saved);
  EXPECT_EQ(tombstones().size(), 1);
  EXPECT_EQ(product_value("B", "name").toString(), "شاي أخضر");
}

TEST_F(ProductStoreTest, EditOfAProductDeletedMeanwhileIsAnErrorAndWritesNothing) {
  add_product("A", "شاي", {{"category_id", cat}});
  // Taken before the product is deleted, so the save below works with a target whose row is gone.
  const auto target = target_of("A");
  {
    // The connection lives only inside this block and is gone before the save starts.
    auto conn = connect_db();
    conn.execute("DELETE FROM products WHERE barcode = 'A'");
    conn.commit();
  }
  ProductForm f = full_form();
  f.barcode = "B";  // a changed barcode would also leave a tombstone
  const SaveResult r = save_product(f, target, &user);
  // Nothing may remain of the attempt: neither a new row under "B", nor a tombstone for "A", nor a
  // log entry.
  EXPECT_EQ(r.status, SaveStatus::not_found);
  EXPECT_EQ(product_count(), 0);
  EXPECT_TRUE(tombstones().isEmpty());
  EXPECT_TRUE(activity_rows().isEmpty());
}

// The form holds the quantities as they were when it was opened. Writing them all back would undo
// a sale made since then, so only those that differ from the target may be stored.
TEST_F(ProductStoreTest, QuantitiesTheFormDidNotChangeKeepSalesMadeMeanwhile) {
  add_product("A", "شاي",
              {{"category_id", cat}, {"stock", 10}, {"min_stock", 3}, {"carton_stock", 1.0}});
  // Has to be taken before the sale below, since it stands for the values the open form was filled
  // with.
  const auto target = target_of("A");
  ASSERT_EQ(target->stock, "10.00");
  {  // a sale while the form is open
    auto conn = connect_db();
    conn.execute("UPDATE products SET stock = 7, carton_stock = 0.7 WHERE barcode = 'A'");
    conn.commit();
  }
  ProductForm f = full_form();
  f.barcode = "A";
  f.name = "شاي";
  // Compared as a number, "10" equals the loaded "10.00", so the 7 left by the sale stays. "1.00"
  // likewise leaves the carton stock at 0.7. The minimum goes from 3 to 4 and is written.
  f.stock = "10";  // as loaded, written differently
  f.min_stock = "4";
  f.carton_stock = "1.00";
  f.carton_min_stock = "0.33";
  ASSERT_EQ(save_product(f, target, &user).status, SaveStatus::saved);
  EXPECT_EQ(product_value("A", "stock").toInt(), 7);
  EXPECT_DOUBLE_EQ(product_value("A", "carton_stock").toDouble(), 0.7);
  EXPECT_EQ(product_value("A", "min_stock").toInt(), 4);
  EXPECT_DOUBLE_EQ(product_value("A", "carton_min_stock").toDouble(), 0.33);

  // The new target has a stock of 7, so 12 is a real change and replaces it.
  f.stock = "12";
  ASSERT_EQ(save_product(f, target_of("A"), &user).status, SaveStatus::saved);
  EXPECT_EQ(product_value("A", "stock").toInt(), 12);
}

// Neither of the two old files exists on disk. Their paths still have to survive, because a path
// equal to the stored one is kept without being read or copied.
TEST_F(ProductStoreTest, PicturesAreKeptWhenUnchangedAndStoredAnewOtherwise) {
  add_product("A", "شاي",
              {{"category_id", cat},
               {"image_path", "assets/product_old.jpg"},
               {"carton_image", "assets/carton_old.jpg"}});
  ProductForm f = full_form();
  f.barcode = "A";
  f.name = "شاي";
  f.image_path = "assets/product_old.jpg";
  f.carton_image = "assets/carton_old.jpg";
  ASSERT_EQ(save_product(f, target_of("A"), &user).status, SaveStatus::saved);
  EXPECT_EQ(product_value("A", "image_path").toString(), "assets/product_old.jpg");
  EXPECT_EQ(product_value("A", "carton_image").toString(), "assets/carton_old.jpg");
  // An unchanged picture must not be copied again, so "assets" stays empty.
  EXPECT_TRUE(asset_files().isEmpty());

  // A new picture is stored; a path to a missing file and an empty field give no picture.
  f.image_path = make_picture("new.png");
  f.carton_image = dir->file("gone.png");
  ASSERT_EQ(save_product(f, target_of("A"), &user).status, SaveStatus::saved);
  EXPECT_TRUE(product_value("A", "image_path").toString().startsWith("assets/product_"));
  EXPECT_EQ(product_value("A", "carton_image").toString(), "");
  // The one file is the stored copy of new.png, whose source lies in the program folder and not in
  // "assets".
  EXPECT_EQ(asset_files().size(), 1);
  f.image_path = "";
  ASSERT_EQ(save_product(f, target_of("A"), &user).status, SaveStatus::saved);
  EXPECT_EQ(product_value("A", "image_path").toString(), "");
}

// A chosen picture over the budget fails the save with its translated reason: no row, no file,
// no path kept.
TEST_F(ProductStoreTest, APictureOverTheBudgetStopsTheSaveAndStoresNothing) {
  // The file is put next to "assets", not into it, so the empty listing at the end shows that
  // nothing was stored. Its 30000 x 30000 make 900 million pixels.
  QFile huge(dir->file("huge.png"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  huge.write(test::png_of_size(30000, 30000, false));
  huge.close();
  ProductForm f = full_form();
  f.image_path = huge.fileName();
  const SaveResult r = save_product(f, std::nullopt, &user);
  EXPECT_EQ(r.status, SaveStatus::failed);
  // The expected text comes from the same translation call, so the check does not depend on the
  // wording of the message.
  EXPECT_EQ(r.detail, _("picture_too_large", {30000, 30000, 40}));
  EXPECT_EQ(product_count(), 0);
  EXPECT_TRUE(asset_files().isEmpty());
}

TEST_F(ProductStoreTest, DeleteLeavesATombstoneAndItsActivityRow) {
  add_product("A", "شاي", {{"remote_id", "r-1"}, {"is_synced", 1}});
  add_product("C", "قهوة");  // never synchronised
  // Without a user the log entry carries a general name, "موظف#computer", as checked below.
  ASSERT_EQ(delete_product("A", "شاي", nullptr).status, DeleteStatus::deleted);
  ASSERT_EQ(delete_product("C", "قهوة", &user).status, DeleteStatus::deleted);
  EXPECT_EQ(product_count(), 0);
  // The product that was never synchronised leaves a tombstone too, and both tombstones hold the
  // barcode instead of a remote id.
  EXPECT_EQ(tombstones(), (QVariantList{QVariant(QVariantList{"products", "A"}),
                                        QVariant(QVariantList{"products", "C"})}));
  const QVariantList log = activity_rows();
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[0].toList(), (QVariantList{"موظف#computer", "حذف", "منتج", "شاي",
                                           "حذف المنتج: شاي (باركود: A)", 0}));

  // A product that is already gone is reported, and no tombstone is left for it.
  EXPECT_EQ(delete_product("A", "شاي", &user).status, DeleteStatus::not_found);
  EXPECT_EQ(tombstones().size(), 2);
  EXPECT_EQ(activity_rows().size(), 2);
}

// The log row belongs to the save or delete: when it is refused nothing of either is stored.
TEST_F(ProductStoreTest, ARefusedLogRowFailsTheSaveAndTheDelete) {
  add_product("A", "شاي", {{"category_id", cat}});
  // The same database serves every round, so product "A" has to come through each refusal unharmed
  // for the next one to mean anything.
  for (const QString& kind : test::log_refusal_kinds()) {
    test::refuse_activity_log(kind);
    EXPECT_EQ(save_product(full_form(), std::nullopt, &user).status, SaveStatus::failed)
        << kind.toStdString();
    ProductForm edit = full_form();
    // A changed barcode means that this edit would also leave a tombstone, which has to be undone
    // together with the row.
    edit.barcode = "B";
    EXPECT_EQ(save_product(edit, target_of("A"), &user).status, SaveStatus::failed)
        << kind.toStdString();
    EXPECT_EQ(delete_product("A", "شاي", &user).status, DeleteStatus::failed) << kind.toStdString();
    // The count of 1 covers two failures at once: the added product is not there, and the deleted
    // one still is.
    EXPECT_EQ(product_count(), 1) << kind.toStdString();
    EXPECT_EQ(product_value("A", "name").toString(), "شاي") << kind.toStdString();
    EXPECT_TRUE(tombstones().isEmpty()) << kind.toStdString();
  }
  // The refusal is lifted before the log is read. No entry may be left from any of the attempts.
  test::allow_activity_log();
  EXPECT_TRUE(activity_rows().isEmpty());
}

TEST_F(ProductStoreTest, TombstoneTableIsCreatedWhenMissing) {
  add_product("A", "شاي");
  {
    auto conn = connect_db();
    // The block ends this connection before the delete, which then has to create the table itself
    // to be able to leave its tombstone.
    conn.execute_script("DROP TABLE deleted_records");
  }
  ASSERT_EQ(delete_product("A", "شاي", &user).status, DeleteStatus::deleted);
  EXPECT_EQ(tombstones().size(), 1);
}

TEST_F(ProductStoreTest, LoadReadsTheStoredProductAndTheShownQuantities) {
  put_setting("decimal_places", "3");
  // An empty QVariant stores NULL, which differs from leaving the column out and getting its
  // default.
  add_product("A", "شاي",
              {{"stock", 7},
               {"min_stock", QVariant()},
               {"name_fr", "Thé"},
               {"unit", QVariant()},
               {"category_id", cat},
               {"carton_price", 120.5},
               {"is_pinned", 1},
               {"show_on_website", QVariant()}});
  const auto product = load_product_for_edit("A");
  ASSERT_TRUE(product);
  EXPECT_EQ(product->name, "شاي");
  EXPECT_EQ(product->stock, 7);
  EXPECT_EQ(product->carton_price, 120.5);
  EXPECT_EQ(product->category_id, cat);
  // Loading keeps NULL apart from 0 for numbers and texts, while switches have no third state and
  // read as off.
  EXPECT_FALSE(product->min_stock) << "nothing stored is not 0";
  EXPECT_FALSE(product->unit);
  EXPECT_TRUE(product->is_pinned);
  EXPECT_FALSE(product->show_on_website) << "a switch with nothing stored is off";
  const EditTarget t = edit_target_of(*product, "fr");
  // Quantities are shown with the number of decimals from the settings, here 3, so 7 becomes
  // "7.000". A minimum with nothing stored is shown as "5", without decimals, although the loaded
  // product itself has no value there.
  EXPECT_EQ(t.stock, "7.000");
  EXPECT_EQ(t.min_stock, "5");
  EXPECT_EQ(t.name_in_language, "Thé");
  EXPECT_FALSE(load_product_for_edit("missing"));
}

}  // namespace
}  // namespace pos::products
