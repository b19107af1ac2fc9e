/*
 * Runs the category store's add, edit, delete, survey and list functions against a test database
 * and checks both the outcome they return and the rows they leave behind. Most tests seed rows
 * through helpers that write no log entry, make one store call, and then read categories,
 * products, activity_log and deleted_records back over another connection. A successful write has
 * to change these tables together, and a refused one has to leave them as they were. Picture paths
 * are stored relative to the working folder, so the fixture moves that folder for the length of
 * each test.
 */
#include "products/logic/category_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include "core/db.h"
#include "products_fixture.h"
#include "support/log_failure.h"
#include "support/widget_test_util.h"

namespace pos::products {
namespace {

const QString kRaw = QString::fromUtf8(kRawMaterialsName);

// Two settings here reach beyond a single call, the working folder of the process and the refusal
// of log rows. TearDown undoes both, so that the tests do not depend on their order.
class CategoryStoreTest : public test::ProductsTest {
 protected:
  // The base part runs first because dir_ is used right after it.
  void SetUp() override {
    ProductsTest::SetUp();
    // Stored pictures go to "assets" of the working folder, as in the program.
    previous_dir_ = QDir::currentPath();
    // A stored path such as assets/category_….jpg now resolves inside the test folder, so the
    // tests can open it as it stands and nothing is written to the folder they were started from.
    QDir::setCurrent(dir_->path());
  }
  void TearDown() override {
    // Covers a test that ends while log rows are still refused. Lifting the refusal when there is
    // none must do no harm, since this runs after every test.
    test::allow_activity_log();
    // Goes back before the base cleans up, because Windows does not let a folder be removed while
    // it is the current one of a process.
    QDir::setCurrent(previous_dir_);
    ProductsTest::TearDown();
  }

  // The store takes a way to open a connection rather than a connection, which is what lets the
  // lock test pass one that gives up sooner.
  static ConnectionFactory connect() {
    return [] { return connect_db(); };
  }

  // Returns the full path of a plain red image. QImage picks the file format from the extension in
  // name, so "x.png" gives a real PNG.
  QString picture(const QString& name, QSize size = QSize(60, 30)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir_->file(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }

  // The tests read the columns by position: 0 name, 1 name_en, 2 name_fr, 3 image_path, 4
  // is_synced. Keep this order when adding a column. A missing row fails the test and gives an
  // empty Row.
  static db::Row category(qint64 id) {
    auto conn = connect_db();
    const auto row = conn.fetch_one(
        "SELECT name, name_en, name_fr, image_path, is_synced FROM categories WHERE id = ?", {id});
    EXPECT_TRUE(row.has_value()) << id;
    return row.value_or(db::Row());
  }
  // Reads the first column of the first row, so it also serves to fetch a single value, such as
  // the category_id of the only product.
  static int count(const QString& sql, const db::Params& params = {}) {
    auto conn = connect_db();
    return conn.scalar(sql, params).toInt();
  }
  static int categories() { return count("SELECT COUNT(*) FROM categories"); }
  static int log_rows() { return count("SELECT COUNT(*) FROM activity_log"); }
  // For categories, remote_id holds the name and not a number. Ordering by id gives the names in
  // the order they were recorded, which the list comparisons rely on.
  static QStringList tombstones() {
    auto conn = connect_db();
    QStringList out;
    for (const auto& r :
         conn.execute("SELECT remote_id FROM deleted_records WHERE table_name = 'categories' "
                      "ORDER BY id"))
      out << r.text(0);
    return out;
  }
  // Plants a tombstone that is still waiting to be sent, as an earlier delete or rename would
  // leave it. The name goes in untrimmed.
  static void tombstone(const QString& name) {
    auto conn = connect_db();
    conn.execute("INSERT INTO deleted_records (table_name, remote_id) VALUES ('categories', ?)",
                 {name});
    conn.commit();
  }
  // Sets a known starting point: any is_synced of 0 found later was written by the call under
  // test, and the fixed old time shows whether last_updated was touched.
  static void mark_synced() {
    auto conn = connect_db();
    conn.execute("UPDATE categories SET is_synced = 1");
    conn.execute("UPDATE products SET is_synced = 1, last_updated = '2020-01-02 03:04:05'");
    conn.commit();
  }
  void product_in(const QString& barcode, qint64 category_id, const QVariantMap& more = {}) {
    QVariantMap columns = more;
    // Inserted last on purpose: QVariantMap replaces an existing key, so category_id wins over one
    // passed in more.
    columns.insert("category_id", category_id);
    add_product(barcode, "p" + barcode, columns);
  }

  QString previous_dir_;
};

// A relative path, ten lower-case hex digits and always .jpg, whatever the format of the source.
// The full paths made by picture() cannot match it, so a match proves that a copy was stored.
const QRegularExpression kStoredPicture(QStringLiteral("^assets/category_[0-9a-f]{10}\\.jpg$"));

TEST_F(CategoryStoreTest, AddStoresTrimmedNamesBlankTranslationsAsEmptyTextAndOneLogRow) {
  const struct {
    CategoryInput input;
    QString employee;
    QString name, name_en, name_fr, logged_by;
  } cases[] = {
      {{"  مشروبات ", " Drinks ", " Boissons\t", ""},
       "سارة",
       "مشروبات",
       "Drinks",
       "Boissons",
       "سارة"},
      {{"خضار", "   ", "", ""}, "", "خضار", "", "", "موظف"},
      // Letter case and inner spaces make another name.
      {{"Cafe Bar", "", "", ""}, "a", "Cafe Bar", "", "", "a"},
      {{"cafe  bar", "", "", ""}, "a", "cafe  bar", "", "", "a"},
  };
  // The cases share one table and are not cleared in between, so "cafe  bar" is added while "Cafe
  // Bar" is already there. That is what proves the two count as different names.
  for (const auto& c : cases) {
    const int logs_before = log_rows();
    const CategoryWriteResult r = products::add_category(connect(), c.input, c.employee);
    ASSERT_EQ(r.outcome, CategoryOutcome::Done) << c.name.toStdString() << r.message.toStdString();
    EXPECT_EQ(r.name, c.name);
    const db::Row row = category(r.id);
    EXPECT_EQ(row[0].toString(), c.name);
    // NULL and empty text both turn into "" in toString(), so the null checks are needed to tell
    // them apart. The second case, with only blanks for the English name, must store "" and not
    // NULL.
    EXPECT_FALSE(row.is_null(1));
    EXPECT_FALSE(row.is_null(2));
    EXPECT_FALSE(row.is_null(3));
    EXPECT_EQ(row[1].toString(), c.name_en);
    EXPECT_EQ(row[2].toString(), c.name_fr);
    EXPECT_EQ(row[3].toString(), "");
    EXPECT_EQ(row.integer(4), 0);  // still to be sent
    EXPECT_EQ(log_rows(), logs_before + 1);
    auto conn = connect_db();
    const auto log = conn.fetch_one(
        "SELECT user_name, action_type, entity_type, entity_name, details FROM activity_log "
        "ORDER BY id DESC LIMIT 1");
    ASSERT_TRUE(log);
    // Only the start of the user name is compared. An empty employee is logged under the general
    // word موظف, as the second case shows.
    EXPECT_TRUE(log->text(0).startsWith(c.logged_by)) << log->text(0).toStdString();
    EXPECT_EQ(log->text(1), "إضافة");
    EXPECT_EQ(log->text(2), "فئة");
    EXPECT_EQ(log->text(3), c.name);
    EXPECT_EQ(log->text(4), "تم إضافة فئة جديدة: " + c.name);
  }
}

TEST_F(CategoryStoreTest, AddStoresACopyOfThePictureUnderItsDigestName) {
  // Neither square nor 512 wide, so the size check at the end can pass only if the picture was
  // reworked and not just copied byte for byte.
  const QString source = picture("shelf.png", QSize(900, 300));
  const CategoryWriteResult r = products::add_category(connect(), {"ألبان", "", "", source}, "");
  ASSERT_TRUE(r.ok()) << r.message.toStdString();
  const QString stored = category(r.id)[3].toString();
  EXPECT_TRUE(kStoredPicture.match(stored).hasMatch()) << stored.toStdString();
  EXPECT_TRUE(QFile::exists(stored));
  EXPECT_EQ(QImage(stored).size(), QSize(512, 512));
}

TEST_F(CategoryStoreTest, RefusedAddsWriteNothing) {
  // Without products:: in front, add_category is the seeding helper, which writes no log row. The
  // log count of 0 below depends on that.
  add_category("مشروبات");
  const struct {
    CategoryInput input;
    CategoryOutcome outcome;
  } cases[] = {
      {{"", "Drinks", "", ""}, CategoryOutcome::NameMissing},
      {{" \t ", "Drinks", "", ""}, CategoryOutcome::NameMissing},
      {{"مشروبات", "Other", "", ""}, CategoryOutcome::Duplicate},
      {{"  مشروبات  ", "", "", ""}, CategoryOutcome::Duplicate},
  };
  // Names are trimmed before they are judged: " \t " becomes empty and counts as missing, and "
  // مشروبات  " becomes the seeded name and counts as a duplicate.
  for (const auto& c : cases) {
    const CategoryWriteResult r = products::add_category(connect(), c.input, "x");
    EXPECT_EQ(r.outcome, c.outcome) << c.input.name.toStdString();
    EXPECT_EQ(categories(), 1);
    EXPECT_EQ(log_rows(), 0);
  }
  // Only the Arabic name is unique.
  add_category("عصائر", "Drinks");
  EXPECT_TRUE(products::add_category(connect(), {"مياه", "Drinks", "Drinks", ""}, "x").ok());
}

// Another window or the sync holds the write lock for longer than this connection waits.
class LockedDatabase {
 public:
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write. Other
  // connections can then not start a write until the rollback in the destructor.
  LockedDatabase() : holder_(connect_db()) { holder_.execute("BEGIN IMMEDIATE"); }
  ~LockedDatabase() { holder_.rollback(); }
  static ConnectionFactory impatient() {
    return [] {
      db::Connection conn = db::Connection::open(db_path());
      // Waits 50 milliseconds for the lock before giving up, so that three blocked writes do not
      // hold up the test run.
      sqlite3_busy_timeout(conn.handle(), 50);
      return conn;
    };
  }

 private:
  db::Connection holder_;
};

TEST_F(CategoryStoreTest, ALockedDatabaseIsReportedAsBusyNotAsADuplicate) {
  const qint64 id = add_category("مشروبات");
  const qint64 other = add_category("خضار");
  product_in("1", id);
  // Each of these would succeed on a free database: the new names are unused and the delete has a
  // valid target. The lock is thus the only possible reason for a failure. They are wrapped in
  // functions so that they run inside the locked block below and not here.
  const std::function<CategoryWriteResult()> writes[] = {
      [] {
        return products::add_category(LockedDatabase::impatient(), {"جديد", "", "", ""}, "");
      },
      [&] {
        return update_category(LockedDatabase::impatient(), id, {"ماء", "", "", ""}, "", "");
      },
      [&] { return delete_category(LockedDatabase::impatient(), id, other, ""); },
  };
  for (const auto& write : writes) {
    // Declared outside the block because the lock must be released before the result and the
    // tables are checked.
    CategoryWriteResult r;
    {
      LockedDatabase lock;
      r = write();
    }
    EXPECT_EQ(r.outcome, CategoryOutcome::Busy) << r.message.toStdString();
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(categories(), 2);
    EXPECT_EQ(category(id)[0].toString(), "مشروبات");
    EXPECT_EQ(log_rows(), 0);
  }
}

// The log row is part of the same transaction as the change it describes. If it cannot be written,
// the category, its products and the tombstones must all go back to what they were.
TEST_F(CategoryStoreTest, ARefusedLogRowFailsTheWholeWrite) {
  const qint64 id = add_category("مشروبات");
  const qint64 other = add_category("خضار");
  product_in("1", id);
  for (const QString& kind : test::log_refusal_kinds()) {
    test::refuse_activity_log(kind);
    EXPECT_EQ(products::add_category(connect(), {"جديد", "", "", ""}, "").outcome,
              CategoryOutcome::Failed)
        << kind.toStdString();
    EXPECT_EQ(update_category(connect(), id, {"ماء", "", "", ""}, "", "").outcome,
              CategoryOutcome::Failed);
    EXPECT_EQ(delete_category(connect(), id, other, "").outcome, CategoryOutcome::Failed);
    // Lifted again before the checks, so each kind of refusal starts from a normal database.
    test::allow_activity_log();
    EXPECT_EQ(categories(), 2);
    EXPECT_EQ(category(id)[0].toString(), "مشروبات");
    // There is a single product, so this reads its category_id. It must still be the old one,
    // although the failed delete was asked to move it to other.
    EXPECT_EQ(count("SELECT category_id FROM products"), id);
    EXPECT_TRUE(tombstones().isEmpty());
  }
}

TEST_F(CategoryStoreTest, EditKeepsReplacesOrRemovesThePicture) {
  const QString current = picture("current.png");
  const QString other = picture("other.png");
  const QString deleted = picture("deleted.png");
  // Leaves a path that once held a real picture, unlike missing, which never had a file.
  QFile::remove(deleted);
  const QString missing = dir_->file("gone.jpg");
  enum Expect { Keep, Replace, Remove };
  // current is the path stored before the edit and choice the one the form hands in. An empty
  // choice means remove, the same path means unchanged, and another path means replace, provided
  // that its file can still be read.
  const struct {
    QString current, choice;
    Expect expect;
  } cases[] = {
      {current, current, Keep},
      {missing, missing, Keep},  // the file went away: the stored path
                                 // stays
      {current, deleted, Keep},  // chosen, then deleted before saving
      {current, other, Replace},
      {"", other, Replace},
      {missing, other, Replace},
      {current, "", Remove},
      {"", "", Remove},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The number keeps the names apart, since all the cases stay in one table and a repeated name
    // would be refused.
    const qint64 id = add_category("فئة " + QString::number(++n));
    {
      auto conn = connect_db();
      // Written directly, so the row holds the original path as it is and not a copy under assets.
      conn.execute("UPDATE categories SET image_path = ? WHERE id = ?", {c.current, id});
      conn.commit();
    }
    // The name is handed back unchanged, so the picture is the only thing that this edit can
    // alter.
    const CategoryWriteResult r = update_category(
        connect(), id, {"فئة " + QString::number(n), "", "", c.choice}, c.current, "");
    ASSERT_TRUE(r.ok()) << n << r.message.toStdString();
    const QString stored = category(id)[3].toString();
    switch (c.expect) {
      case Keep:
        EXPECT_EQ(stored, c.current) << n;
        break;
      case Replace:
        EXPECT_TRUE(kStoredPicture.match(stored).hasMatch()) << n << stored.toStdString();
        EXPECT_TRUE(QFile::exists(stored)) << n;
        break;
      case Remove:
        EXPECT_EQ(stored, "") << n;
        break;
    }
  }
}

TEST_F(CategoryStoreTest, EditMarksUnsyncedAndARenameLeavesATombstoneOfTheOldName) {
  const struct {
    QString before, after;
    QStringList tombstones;
  } cases[] = {
      {"مشروبات", "مشروبات", {}},
      {"مشروبات", "  مشروبات ", {}},
      {"مشروبات", "مشروبات باردة", {"مشروبات"}},
      {"Tea", "tea", {"Tea"}},
  };
  for (const auto& c : cases) {
    const qint64 id = add_category(c.before);
    // Without this the new row might already be unsynced, and the check for 0 below would prove
    // nothing about the edit.
    mark_synced();
    const CategoryWriteResult r =
        update_category(connect(), id, {c.after, "Drinks", "", ""}, "", "سارة");
    ASSERT_TRUE(r.ok()) << c.after.toStdString() << r.message.toStdString();
    const db::Row row = category(id);
    EXPECT_EQ(row[0].toString(), c.after.trimmed());
    EXPECT_EQ(row[1].toString(), "Drinks");
    EXPECT_EQ(row.integer(4), 0);
    EXPECT_EQ(tombstones(), c.tombstones) << c.after.toStdString();
    auto conn = connect_db();
    const auto log = conn.fetch_one(
        "SELECT action_type, entity_name, details FROM activity_log ORDER BY id DESC LIMIT 1");
    EXPECT_EQ(log->text(0), "تعديل");
    EXPECT_EQ(log->text(1), c.after.trimmed());
    EXPECT_EQ(log->text(2), "تم تعديل بيانات الفئة: " + c.after.trimmed());
    // Three cases start from the same name, so the row and its tombstone have to go before the
    // next one. The log is kept, which is why the query above takes the newest row.
    conn.execute("DELETE FROM categories");
    conn.execute("DELETE FROM deleted_records");
    conn.commit();
  }
}

TEST_F(CategoryStoreTest, ANameComingBackClearsItsPendingTombstone) {
  tombstone("مشروبات");
  tombstone(" خضار ");
  tombstone("فواكه");
  ASSERT_TRUE(products::add_category(connect(), {"مشروبات", "", "", ""}, "").ok());
  // Only the tombstone of the added name is cleared. Had it stayed, the sync could delete in the
  // cloud the category that was just added again.
  EXPECT_EQ(tombstones(), (QStringList{" خضار ", "فواكه"}));
  const qint64 id = add_category("لحوم");
  // The pending entry " خضار " has blanks around it and is still cleared, so names are compared
  // trimmed. The same edit records the old name لحوم, which comes last because it has the newest
  // id.
  ASSERT_TRUE(update_category(connect(), id, {"خضار", "", "", ""}, "", "").ok());
  // The old name is what the cloud must now forget.
  EXPECT_EQ(tombstones(), (QStringList{"فواكه", "لحوم"}));
}

TEST_F(CategoryStoreTest, EditRefusals) {
  const qint64 drinks = add_category("مشروبات");
  const qint64 food = add_category("طعام");
  const qint64 raw = add_category(kRaw);
  const struct {
    qint64 id;
    CategoryInput input;
    CategoryOutcome outcome;
  } cases[] = {
      {drinks, {" ", "x", "", ""}, CategoryOutcome::NameMissing},
      {drinks, {"طعام", "", "", ""}, CategoryOutcome::Duplicate},
      {drinks, {" طعام ", "", "", ""}, CategoryOutcome::Duplicate},
      {raw, {"مواد", "", "", ""}, CategoryOutcome::RawMaterials},
      {9999, {"جديد", "", "", ""}, CategoryOutcome::Vanished},
  };
  // With every row marked as synced, a refused edit that had touched even the flag would show up
  // in the count of unsynced rows.
  mark_synced();
  for (const auto& c : cases) {
    EXPECT_EQ(update_category(connect(), c.id, c.input, "", "").outcome, c.outcome)
        << c.input.name.toStdString();
    EXPECT_EQ(category(drinks)[0].toString(), "مشروبات");
    EXPECT_EQ(category(food)[0].toString(), "طعام");
    EXPECT_EQ(category(raw)[0].toString(), kRaw);
    EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE is_synced = 0"), 0);
    EXPECT_TRUE(tombstones().isEmpty());
    EXPECT_EQ(log_rows(), 0);
  }
  // Its other names and picture may still change.
  const CategoryWriteResult r = update_category(connect(), raw, {kRaw, "Raw", "Brut", ""}, "", "");
  ASSERT_TRUE(r.ok()) << r.message.toStdString();
  EXPECT_EQ(category(raw)[1].toString(), "Raw");
}

TEST_F(CategoryStoreTest, SurveyCountsProductsAndListsTheTargets) {
  const qint64 drinks = add_category("مشروبات");
  const qint64 raw = add_category(kRaw);
  const qint64 food = add_category("طعام");
  add_category("");
  {
    auto conn = connect_db();
    // A NULL name is inserted next to the empty one above, because SQL compares the two
    // differently and neither may be offered as a target.
    conn.execute("INSERT INTO categories (name) VALUES (NULL)");
    conn.commit();
  }
  const qint64 fruit = add_category("فواكه");
  product_in("1", drinks);
  product_in("2", drinks, {{"is_raw_material", 1}});
  product_in("3", food);

  const CategoryDeleteSurvey s = survey_category_delete(connect(), drinks);
  EXPECT_TRUE(s.exists);
  EXPECT_FALSE(s.raw_materials);
  EXPECT_EQ(s.name, "مشروبات");
  EXPECT_EQ(s.count, 2);  // raw materials counted too
  // Six rows give two targets: the surveyed category itself, raw materials, the empty name and the
  // NULL name all drop out.
  ASSERT_EQ(s.targets.size(), 2u);
  EXPECT_EQ(s.targets[0].id, food);
  EXPECT_EQ(s.targets[0].name, "طعام");
  EXPECT_EQ(s.targets[1].id, fruit);

  EXPECT_TRUE(survey_category_delete(connect(), raw).raw_materials);
  EXPECT_FALSE(survey_category_delete(connect(), 9999).exists);
}

TEST_F(CategoryStoreTest, OnlyRawMaterialsOrNamelessCategoriesLeftGiveNoTarget) {
  const qint64 drinks = add_category("مشروبات");
  add_category(kRaw);
  add_category("");
  product_in("1", drinks);
  const CategoryDeleteSurvey s = survey_category_delete(connect(), drinks);
  EXPECT_EQ(s.count, 1);
  // A count above zero with no targets is the state in which a delete cannot go ahead, since the
  // products would have nowhere to go.
  EXPECT_TRUE(s.targets.empty());
}

TEST_F(CategoryStoreTest, DeletingAnEmptyCategoryLeavesOneTombstoneAndOneLogRow) {
  const qint64 drinks = add_category("مشروبات");
  // An empty target means that no move was asked for, which is accepted here only because the
  // category holds no products.
  const CategoryWriteResult r = delete_category(connect(), drinks, std::nullopt, "سارة");
  ASSERT_TRUE(r.ok()) << r.message.toStdString();
  EXPECT_EQ(r.name, "مشروبات");
  EXPECT_EQ(categories(), 0);
  EXPECT_EQ(tombstones(), QStringList{"مشروبات"});
  auto conn = connect_db();
  const auto log =
      conn.fetch_one("SELECT action_type, entity_type, entity_name, details FROM activity_log");
  EXPECT_EQ(log->text(0), "حذف");
  EXPECT_EQ(log->text(1), "فئة");
  EXPECT_EQ(log->text(2), "مشروبات");
  EXPECT_EQ(log->text(3), "تم حذف الفئة: مشروبات");
  EXPECT_EQ(log_rows(), 1);
}

TEST_F(CategoryStoreTest, DeletingAnUnnamedCategoryLeavesNoTombstone) {
  const qint64 nameless = add_category("");
  ASSERT_TRUE(delete_category(connect(), nameless, std::nullopt, "").ok());
  EXPECT_EQ(categories(), 0);
  // A tombstone identifies a category by its name, so there is nothing to record for a nameless
  // one. The delete itself is still logged.
  EXPECT_TRUE(tombstones().isEmpty());
  EXPECT_EQ(log_rows(), 1);
}

TEST_F(CategoryStoreTest, DeletingWithAMoveGivesEveryProductTheTargetAndMarksItUnsynced) {
  const qint64 drinks = add_category("مشروبات");
  const qint64 food = add_category("طعام");
  product_in("1", drinks);
  product_in("2", drinks, {{"is_raw_material", 1}});
  product_in("3", food);
  // Belongs to no category and must stay that way: the move may pick up only the products of the
  // deleted one.
  add_product("4", "no category");
  mark_synced();

  const CategoryWriteResult r = delete_category(connect(), drinks, food, "");
  ASSERT_TRUE(r.ok()) << r.message.toStdString();
  // The number of products moved, with the one flagged as raw material included. Together with the
  // one already there, the target ends up with 3.
  EXPECT_EQ(r.products, 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE category_id = ?", {drinks}), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE category_id = ?", {food}), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE barcode IN ('1', '2') AND is_synced = 0"),
            2);
  // Untouched products stay as they were.
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE barcode IN ('3', '4') AND is_synced = 1"),
            2);
  // All four keep the old time, the two moved ones included, so a move resets is_synced but leaves
  // last_updated alone.
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE last_updated = '2020-01-02 03:04:05'"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE category_id IS NULL"), 1);
  EXPECT_EQ(tombstones(), QStringList{"مشروبات"});
  EXPECT_EQ(log_rows(), 1);
}

TEST_F(CategoryStoreTest, DeleteRefusalsChangeNothing) {
  const qint64 drinks = add_category("مشروبات");
  const qint64 raw = add_category(kRaw);
  const qint64 nameless = add_category("");
  const qint64 food = add_category("طعام");
  product_in("1", drinks);
  product_in("2", raw);
  // Where two reasons apply, the table fixes which one is reported: raw holds a product and has no
  // target in its second case, yet the answer is RawMaterials and not ProductsRemain.
  const struct {
    qint64 id;
    std::optional<qint64> target;
    CategoryOutcome outcome;
    const char* why;
  } cases[] = {
      {drinks, std::nullopt, CategoryOutcome::ProductsRemain, "a product counted since"},
      {drinks, 9999, CategoryOutcome::TargetGone, "the target was deleted"},
      {drinks, raw, CategoryOutcome::TargetGone, "raw materials never take products"},
      {drinks, nameless, CategoryOutcome::TargetGone, "an unnamed target"},
      {drinks, drinks, CategoryOutcome::TargetGone, "itself"},
      {raw, food, CategoryOutcome::RawMaterials, "raw materials stay"},
      {raw, std::nullopt, CategoryOutcome::RawMaterials, "raw materials stay"},
      {9999, food, CategoryOutcome::Vanished, "already deleted"},
      {9999, std::nullopt, CategoryOutcome::Vanished, "already deleted"},
  };
  // The cases share the same four categories without a reset, which works only as long as each
  // refusal changes nothing.
  for (const auto& c : cases) {
    const CategoryWriteResult r = delete_category(connect(), c.id, c.target, "");
    EXPECT_EQ(r.outcome, c.outcome) << c.why;
    EXPECT_EQ(categories(), 4) << c.why;
    EXPECT_EQ(count("SELECT category_id FROM products WHERE barcode = '1'"), drinks);
    EXPECT_TRUE(tombstones().isEmpty());
    EXPECT_EQ(log_rows(), 0);
  }
  // A refusal because of remaining products also reports how many there are, here the single
  // product "1".
  EXPECT_EQ(delete_category(connect(), drinks, std::nullopt, "").products, 1);
}

// The survey and the delete are separate calls, and the data can change while the user decides.
// The delete therefore has to count again by itself: the survey saw 0, but one product is there
// now.
TEST_F(CategoryStoreTest, AProductAddedBetweenSurveyAndDeleteIsNeverLeftWithoutACategory) {
  const qint64 drinks = add_category("مشروبات");
  add_category("طعام");
  ASSERT_EQ(survey_category_delete(connect(), drinks).count, 0);
  product_in("1", drinks);  // the sync brought one in while the user was asked
  EXPECT_EQ(delete_category(connect(), drinks, std::nullopt, "").outcome,
            CategoryOutcome::ProductsRemain);
  EXPECT_EQ(count("SELECT category_id FROM products"), drinks);
  EXPECT_EQ(categories(), 2);
}

TEST_F(CategoryStoreTest, TheTombstoneCarriesTheNameOfTheMomentOfDeleting) {
  const qint64 drinks = add_category("مشروبات");
  ASSERT_EQ(survey_category_delete(connect(), drinks).name, "مشروبات");
  // The rename records the first tombstone and makes the name from the survey out of date. The
  // delete must read the current name, which gives the old name first and the new one second.
  ASSERT_TRUE(update_category(connect(), drinks, {"مشروبات باردة", "", "", ""}, "", "").ok());
  ASSERT_TRUE(delete_category(connect(), drinks, std::nullopt, "").ok());
  EXPECT_EQ(tombstones(), (QStringList{"مشروبات", "مشروبات باردة"}));
}

TEST_F(CategoryStoreTest, ManagerListsEveryRowOrTheCatalogueWithCounts) {
  const qint64 drinks = add_category("مشروبات", "Drinks", "Boissons");
  const qint64 raw = add_category(kRaw);
  const qint64 nameless = add_category("");
  const qint64 food = add_category("طعام");
  {
    auto conn = connect_db();
    conn.execute("UPDATE categories SET image_path = 'assets/x.jpg' WHERE id = ?", {drinks});
    conn.commit();
  }
  product_in("1", drinks);
  product_in("2", drinks);
  product_in("3", raw);
  // Is in no category, so it may not raise any count. Product "3" belongs to raw materials, which
  // the catalogue leaves out.
  add_product("4", "no category");

  // With false the list holds all four rows, raw materials and the nameless one included. With
  // true, further down, these two drop out and only drinks and food remain.
  const auto every = list_managed_categories(connect(), false);
  ASSERT_EQ(every.size(), 4u);
  EXPECT_EQ(every[0].id, drinks);
  EXPECT_EQ(every[0].image_path, "assets/x.jpg");
  EXPECT_EQ(every[0].name_en, "Drinks");
  EXPECT_EQ(every[0].name_fr, "Boissons");
  EXPECT_EQ(every[1].id, raw);
  EXPECT_EQ(every[2].id, nameless);

  const auto catalogue = list_managed_categories(connect(), true);
  ASSERT_EQ(catalogue.size(), 2u);
  EXPECT_EQ(catalogue[0].id, drinks);
  EXPECT_EQ(catalogue[0].products, 2);
  EXPECT_EQ(catalogue[1].id, food);
  // A category without products is still listed, with a count of 0, and does not fall out of the
  // result.
  EXPECT_EQ(catalogue[1].products, 0);
}

}  // namespace
}  // namespace pos::products
