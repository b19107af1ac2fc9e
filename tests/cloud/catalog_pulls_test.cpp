// The category and catalogue pulls and the clean-up of emptied categories, against the stand-in:
// what each answer leaves in the tables and in "assets".
#include "cloud/catalog_pulls.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "core/bidi_fence.h"
#include "core/qstring_printer.h"
#include "support/png_maker.h"
#include "sync_fixture.h"
#include "ui/logic/stored_images.h"

namespace pos::cloud {
namespace {

// Each pull helper sets the service's answer and then runs the pull with the manager's request
// context, returning what the pull returns. The readers flatten rows into one string, so a single
// comparison covers every column that matters; a NULL column reads as empty text.
class CatalogPullsTest : public test::SyncFixture {
 protected:
  // "name/en/fr/synced/picture?" per category, by id.
  QString categories() {
    QStringList out;
    auto conn = connect_db();
    for (const db::Row& r : conn.execute("SELECT name, name_en, name_fr, is_synced, image_path "
                                         "FROM categories ORDER BY id"))
      out << r.text(0) + "/" + r.text(1) + "/" + r.text(2) + "/" + r.text(3) +
                 (r.text(4).isEmpty() ? "" : "/pic");
    return out.join('|');
  }
  // Gives "name/en/fr/category/picture/synced", for example "Soda /Soda//Old/mine.jpg/1". A
  // picture path under "assets" is shortened to that word, as its file name depends on the
  // picture's address. The barcode must exist, because the row is used without a check.
  QString product(const char* barcode) {
    auto conn = connect_db();
    const auto r = conn.fetch_one(
        "SELECT p.name, p.name_en, p.name_fr, c.name, p.image_path, p.is_synced FROM products p "
        "LEFT JOIN categories c ON c.id = p.category_id WHERE barcode = ?",
        {barcode});
    return r->text(0) + "/" + r->text(1) + "/" + r->text(2) + "/" + r->text(3) + "/" +
           (r->text(4).startsWith("assets") ? "assets" : r->text(4)) + "/" + r->text(5);
  }
  static QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  }
  bool pull_categories(const QByteArray& body, int status = 200) {
    cloud.on("GET", "/stores/s1/categories", {status, body});
    return pull_categories_from_server(m->request_context());
  }
  bool pull_catalog(const QByteArray& body, int status = 200) {
    cloud.on("GET", "/stores/s1/catalog-updates", {status, body});
    return pull_catalog_updates_for_products(m->request_context());
  }
};

// The setup statements run in order before the pull. The expected categories are written as
// categories() gives them, so "/pic" at the end of one would mean that it has a picture.
struct CategoryCase {
  const char* name;
  std::vector<const char*> setup;
  const char* body;
  int status;
  bool result;
  const char* categories;  // afterwards, by id
};

class CategoryPullTest : public CatalogPullsTest,
                         public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(CategoryPullTest, MirrorsTheServiceListByName) {
  const CategoryCase& c = GetParam();
  for (const char* sql : c.setup) exec(QString::fromUtf8(sql));
  EXPECT_EQ(pull_categories(c.body, c.status), c.result);
  EXPECT_EQ(categories(), QString::fromUtf8(c.categories));
}

// Three kinds of category: "Drinks" is synced and goes when the service no longer lists it, "Mine"
// is pending and stays, and the third is synced but stays because of its name. The second
// statement puts a product in "Drinks" and needs the first one to have run.
const char* kLocal[] = {
    "INSERT INTO categories (id, name, name_en, name_fr, is_synced) VALUES (1, 'Drinks', 'D', "
    "'B', 1), (2, 'Mine', '', '', 0), (3, 'مواد أولية', '', '', 1)",
    "INSERT INTO products (barcode, name, category_id, is_synced) VALUES ('P1', 'x', 1, 1)"};

// Names are compared trimmed but with their case: " Drinks " updates "Drinks", while "Tea"
// replaces a synced "tea". A translation missing from the answer is emptied, so the French "B" of
// "Drinks" is lost in the trimming case. Of two entries with one name the later wins, giving
// "A/2//1". A bad entry undoes the whole pull: "Z" comes before the name 5 and is still not there
// afterwards.
const CategoryCase kCategoryCases[] = {
    {"EmptyListRemovesSyncedOnes",
     {kLocal[0], kLocal[1]},
     R"({"categories": []})",
     200,
     true,
     "Mine///0|مواد أولية///1"},
    {"MissingKeyIsAnEmptyList", {kLocal[0]}, R"({})", 200, true, "Mine///0|مواد أولية///1"},
    {"OnlyTwoHundredCounts",
     {kLocal[0]},
     R"({"categories": []})",
     201,
     false,
     "Drinks/D/B/1|Mine///0|مواد أولية///1"},
    {"NotJsonChangesNothing",
     {kLocal[0]},
     "<html>",
     200,
     false,
     "Drinks/D/B/1|Mine///0|مواد أولية///1"},
    {"NamesTrimmedAndTranslationsReplaced",
     {kLocal[0]},
     R"({"categories": [{"name": " Drinks ", "name_en": "Drinks"}, {"name": "New", "name_fr": "N"}]})",
     200,
     true,
     "Drinks/Drinks//1|Mine///0|مواد أولية///1|New//N/1"},
    {"APendingLocalOneIsLeftAlone",
     {kLocal[0]},
     R"({"categories": [{"name": "Mine", "name_en": "Theirs"}]})",
     200,
     true,
     "Mine///0|مواد أولية///1"},
    {"ATombstonedNameIsNotBroughtBack",
     {"INSERT INTO deleted_records (table_name, remote_id) VALUES ('categories', ' Gone ')"},
     R"({"categories": [{"name": "Gone"}, {"name": "Kept"}]})",
     200,
     true,
     "Kept///1"},
    {"CaseDiffersIsAnotherCategory",
     {"INSERT INTO categories (name, is_synced) VALUES ('tea', 1)"},
     R"({"categories": [{"name": "Tea"}]})",
     200,
     true,
     "Tea///1"},
    {"TwoEntriesOfOneNameMakeOneRow",
     {},
     R"({"categories": [{"name": "A", "name_en": "1"}, {"name": "A ", "name_en": "2"}]})",
     200,
     true,
     "A/2//1"},
    {"ANameThatIsNoTextEndsThePull",
     {kLocal[0]},
     R"({"categories": [{"name": "Z"}, {"name": 5}]})",
     200,
     false,
     "Drinks/D/B/1|Mine///0|مواد أولية///1"},
    {"AWebAddressIsNoPictureButNamesApply",
     {},
     R"({"categories": [{"name": "A", "name_en": "e", "image": "https://x/y.png"}]})",
     200,
     true,
     "A/e//1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CategoryPullTest, ::testing::ValuesIn(kCategoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogPullsTest, ARemovedCategoryLeavesItsProductsWithout) {
  exec(kLocal[0]);
  exec(kLocal[1]);
  // An empty list removes "Drinks", the category that P1 belongs to; the product has to survive it
  // with a NULL category.
  ASSERT_TRUE(pull_categories(R"({"categories": []})"));
  EXPECT_TRUE(value("SELECT category_id FROM products WHERE barcode = 'P1'").isNull());
  // Not written: the product does not go up again for this.
  EXPECT_EQ(value("SELECT is_synced FROM products WHERE barcode = 'P1'").toInt(), 1);
}

TEST_F(CatalogPullsTest, CategoryPicturesAreFittedAndKeptOnce) {
  // The big picture carries a data address prefix and the small one is bare base64; both forms
  // have to be taken.
  const QString big = "data:image/png;base64," + QString::fromLatin1(png(1024, 300).toBase64());
  const QString small = QString::fromLatin1(png(100, 50).toBase64());
  const QByteArray body = "{\"categories\": [{\"name\": \"Big\", \"image\": \"" + big.toLatin1() +
                          "\"}, {\"name\": \"Small\", \"image\": \"" + small.toLatin1() + "\"}]}";
  ASSERT_TRUE(pull_categories(body));
  // The path is worked out from the picture's text, so the same text gives the same file on each
  // pull.
  const QString big_path = stored_image_path(big, "category");
  EXPECT_EQ(value("SELECT image_path FROM categories WHERE name = 'Big'").toString(), big_path);
  // The longer side is brought down to 512 with the proportions kept: 1024 by 300 is halved to 512
  // by 150. The 100 by 50 picture is already within the limit and is not enlarged.
  EXPECT_EQ(QImageReader(big_path).size(), QSize(512, 150));
  EXPECT_EQ(QImageReader(big_path).format(), "jpeg");
  EXPECT_EQ(QImageReader(stored_image_path(small, "category")).size(), QSize(100, 50));
  // The same text again: the file stays as it is.
  QFile marker(big_path);
  // The stored file is overwritten with text that is no picture, so that a second pull writing it
  // again would show.
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.write("kept");
  marker.close();
  ASSERT_TRUE(pull_categories(body));
  QFile again(big_path);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), "kept");
  // No picture in the answer keeps the stored one.
  ASSERT_TRUE(pull_categories(R"({"categories": [{"name": "Big"}, {"name": "Small"}]})"));
  EXPECT_EQ(value("SELECT image_path FROM categories WHERE name = 'Big'").toString(), big_path);
}

TEST_F(CatalogPullsTest, ABase64PictureOverTenMegabytesIsRefused) {
  const QByteArray huge = QByteArray(11 * 1024 * 1024, 'A');
  ASSERT_TRUE(
      pull_categories("{\"categories\": [{\"name\": \"Huge\", \"image\": \"" + huge + "\"}]}"));
  // The missing "/pic" shows that only the picture was left out: the category is still made and
  // the pull still succeeds.
  EXPECT_EQ(categories(), "Huge///1");
}

// --- The catalogue pull -------------------------------------------------------------------

class CatalogUpdateTest : public CatalogPullsTest {
 protected:
  // The products differ in what may change. P1 is synced, has its own picture and a trailing space
  // in its name, so "Soda" counts as a change. P2 is synced with NULLs in the optional columns,
  // and P3 is pending. Of the categories, only the second has a picture.
  CatalogUpdateTest() {
    exec(
        "INSERT INTO categories (id, name, image_path, is_synced) VALUES (1, 'Old', '', 1), (2, "
        "'Pictured', 'assets/x.jpg', 1)");
    exec(
        "INSERT INTO products (barcode, name, name_en, name_fr, category_id, image_path, "
        "is_synced) VALUES ('P1', 'Soda ', 'Soda', NULL, 1, 'mine.jpg', 1), ('P2', 'Tea', NULL, "
        "NULL, NULL, NULL, 1), ('P3', 'Kept', 'k', 'k', 1, NULL, 0)");
    cloud.on("GET", "/pic/p.png", {200, png(800, 800), "image/png"});
    cloud.on("GET", "/pic/c.png", {200, png(10, 10), "image/png"});
  }
  QString url(const char* path) { return cloud.base_url() + path; }
};

TEST_F(CatalogUpdateTest, AppliesNamesCategoryAndPicturesAndSetsTheProductPending) {
  const QByteArray body = QString(R"({"parts": [{"barcode": " P1 ", "name": "Soda", "name_en": "",
      "category_key": " New ", "category_image_url": "%1", "image_url": "%2"},
      {"barcode": "P2", "name": "", "name_en": "", "category_key": "Pictured",
      "category_image_url": "%3"}]})")
                              .arg(url("/pic/c.png"), url("/pic/p.png"), url("/pic/other.png"))
                              .toUtf8();
  ASSERT_TRUE(pull_catalog(body));
  // The barcode and the category key are trimmed before use. The empty English name replaces
  // "Soda", the new picture replaces "mine.jpg", and the last 0 sets the product to go up again.
  EXPECT_EQ(product("P1"),
            "Soda//"
            "/New/assets/0");
  // An empty name keeps the local one; an empty English name over a null changes nothing.
  EXPECT_EQ(product("P2"), "Tea///Pictured//0");
  // The category made by the pull is pending, unlike those made by the category pull, so that it
  // goes up to the service as well.
  EXPECT_EQ(categories(), "Old///1|Pictured///1/pic|New///0/pic");
  // The square picture of 800 by 800 is fitted to 512 by 512, the same limit as for category
  // pictures.
  EXPECT_EQ(QImageReader(stored_image_path(url("/pic/p.png"), "product")).size(), QSize(512, 512));
  // A category with a picture is not given another.
  EXPECT_EQ(cloud.count("GET", "/pic/other.png"), 0);
}

TEST_F(CatalogUpdateTest, LeavesAloneWhatItMustNotTouch) {
  const QByteArray body = QString(R"({"parts": [
      {"barcode": "NOPE", "category_key": "Ghost", "image_url": "%1"},
      {"barcode": "P3", "name": "Theirs"},
      {"barcode": "P2", "name": "Tea"},
      {"barcode": "P1", "name": "S", "image_url": "file:///etc/hostname"},
      {"barcode": "P1", "image_url": "%2"}]})")
                              .arg(url("/pic/p.png"), url("/pic/missing.png"))
                              .toUtf8();
  cloud.on("GET", "/pic/missing.png", {404, "no"});
  ASSERT_TRUE(pull_catalog(body));
  EXPECT_EQ(cloud.count("GET", "/pic/p.png"), 0) << "a download for an unknown barcode";
  // An unknown barcode must not leave an empty category behind either.
  EXPECT_FALSE(categories().contains("Ghost"));
  // Waiting to be uploaded: the shop's own change wins.
  EXPECT_EQ(product("P3"), "Kept/k/k/Old//0");
  // Already as the catalogue has it: not written, still synced.
  EXPECT_EQ(product("P2"), "Tea/////1");
  // A file address is never opened; a failed download keeps the picture.
  EXPECT_EQ(product("P1"), "S///Old/mine.jpg/0");
}

TEST_F(CatalogUpdateTest, APictureOverTenMegabytesIsRefused) {
  cloud.on("GET", "/pic/huge.png", {200, QByteArray(11 * 1024 * 1024, 'x'), "image/png"});
  ASSERT_TRUE(pull_catalog(QString(R"({"parts": [{"barcode": "P2", "image_url": "%1"}]})")
                               .arg(url("/pic/huge.png"))
                               .toUtf8()));
  // The refused picture was the only thing offered, so nothing changed and the product stays
  // synced.
  EXPECT_EQ(product("P2"), "Tea/////1");
}

TEST_F(CatalogUpdateTest, ABadPartLaterInTheListKeepsNothing) {
  ASSERT_FALSE(pull_catalog(
      R"({"parts": [{"barcode": "P1", "name": "A"}, {"barcode": "P2", "name": "B"}, {"barcode": "P2", "name": 5}]})"));
  // The first two parts are valid, but the third has a number as its name. P1 keeping its old name
  // shows that the parts are applied together or not at all.
  EXPECT_EQ(product("P1"), "Soda /Soda//Old/mine.jpg/1");
  // Only status 200 counts: the same kind of part that would otherwise be applied is ignored under
  // 201.
  EXPECT_FALSE(pull_catalog(R"({"parts": [{"barcode": "P1", "name": "A"}]})", 201));
  EXPECT_TRUE(pull_catalog(R"({"parts": []})"));
  EXPECT_EQ(product("P1"), "Soda /Soda//Old/mine.jpg/1");
}

// --- The clean-up -------------------------------------------------------------------------

TEST_F(CatalogPullsTest, RemovesOnlyTheCategoriesTheCycleEmptied) {
  exec(
      "INSERT INTO categories (id, name) VALUES (1, 'Emptied '), (2, 'StillFull'), (3, 'مواد "
      "أولية'), (4, 'AlreadyEmpty')");
  exec(
      "INSERT INTO products (barcode, name, category_id) VALUES ('A', 'a', 1), ('B', 'b', 2), "
      "('C', 'c', 3)");
  // Taken before the products move, since the clean-up only considers categories that had products
  // at this point. The fourth has none and is therefore not in the set.
  const std::set<qint64> before = category_ids_with_products();
  EXPECT_EQ(before, (std::set<qint64>{1, 2, 3}));
  // Moves all products to category 2, which empties 1 and 3.
  exec("UPDATE products SET category_id = 2");
  delete_categories_emptied(m->request_context(), before);
  // Of the two emptied categories only 1 goes; 3 is kept for its name, as in the pulls. Category 4
  // is empty too but was so before, so it is not touched.
  EXPECT_EQ(
      value("SELECT group_concat(id) FROM (SELECT id FROM categories ORDER BY id)").toString(),
      "2,3,4");
  // The removal leaves a tombstone with the name exactly as stored, trailing space included. The
  // category pull trims such names when it compares them, so the category is not brought back.
  EXPECT_EQ(
      value("SELECT group_concat(table_name || ':' || remote_id) FROM deleted_records").toString(),
      "categories:Emptied ");
  EXPECT_TRUE(wait_logged("حذف فئة فارغة: " + fenced("Emptied ")));
  // Nothing before: nothing to do.
  delete_categories_emptied(m->request_context(), {});
}

}  // namespace
}  // namespace pos::cloud
