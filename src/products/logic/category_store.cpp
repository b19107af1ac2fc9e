/*
 * Adds, edits, deletes, surveys and lists category rows, calling the connection factory afresh in
 * each operation. The three writes catch exceptions and turn them into outcome values, while the
 * survey and the list let database errors reach their caller. A write does its changes, tombstone
 * work and log row on one connection and commits last, so an early return or an exception leaves
 * before anything is committed. The survey is only a snapshot: delete_category reads the name, the
 * target and the product count again inside its own transaction, because they may have changed
 * while the user was deciding.
 */
#include "products/logic/category_store.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <exception>

#include "catalog/logic/product_rows.h"
#include "core/activity_log.h"
#include "core/tombstone.h"
#include "ui/logic/stored_images.h"

namespace pos::products {
namespace {

const QString kEntity = QStringLiteral("فئة");
const QString kTable = QStringLiteral("categories");

// Only a truly empty name is replaced; one made of blanks is logged as given.
QString who(const QString& employee) {
  return employee.isEmpty() ? QString::fromUtf8(kUnnamedEmployee) : employee;
}

// An exact match, without trimming or case folding. The SQL in this file spells the same name as a
// literal, so a change to kRawMaterialsName has to be made there too.
bool is_raw_materials(const QString& name) { return name == QString::fromUtf8(kRawMaterialsName); }

// Builds the Done results as well as the refusals. `products` and `message` keep their defaults
// here, so a caller that has a count sets it on the returned value.
CategoryWriteResult refusal(CategoryOutcome outcome, qint64 id = 0, const QString& name = {}) {
  CategoryWriteResult r;
  r.outcome = outcome;
  r.id = id;
  r.name = name;
  return r;
}

// Only the unique name gives the duplicate message; a lock that outlasted the busy timeout is
// its own outcome, so the user is told to try again rather than to pick another name.
CategoryWriteResult from_failure(const std::exception& e) {
  CategoryWriteResult r;
  r.message = QString::fromUtf8(e.what());
  r.outcome = CategoryOutcome::Failed;
  if (const auto* db_error = dynamic_cast<const db::DbError*>(&e)) {
    // SQLite keeps the primary code in the low byte of an extended one: SQLITE_BUSY_SNAPSHOT is
    // 517, and 517 & 0xff gives 5, SQLITE_BUSY. Without the mask such variants would fall through
    // to Failed.
    const int code = db_error->code() & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
      r.outcome = CategoryOutcome::Busy;
    } else if (code == SQLITE_CONSTRAINT &&
               r.message.startsWith(QLatin1String("UNIQUE constraint failed: categories.name"))) {
      // SQLITE_CONSTRAINT also covers NOT NULL, foreign key and other unique failures, which stay
      // Failed. The text decides, so what() has to begin with SQLite's own message.
      r.outcome = CategoryOutcome::Duplicate;
    }
  }
  return r;
}

// A name coming back locally must not be deleted from the cloud by an older pending mark.
void clear_tombstone(db::Connection& conn, const QString& name) {
  // TRIM is applied to the stored side only, so `name` must arrive already trimmed; both callers
  // pass it from trimmed().
  conn.execute(QStringLiteral("DELETE FROM deleted_records WHERE table_name = ? AND "
                              "TRIM(remote_id) = ?"),
               {kTable, name});
}

CategoryInput trimmed(const CategoryInput& input) {
  // The picture choice is left as it is, since it is a path that gets compared with the current
  // one and opened.
  return {input.name.trimmed(), input.name_en.trimmed(), input.name_fr.trimmed(),
          input.image_choice};
}

}  // namespace

QString edited_image_path(const QString& choice, const QString& current_path) {
  if (choice.isEmpty()) return QString();
  // The comparison comes first so that saving an edit with the same picture does not store another
  // copy of it.
  if (choice != current_path && QFileInfo(choice).isFile())
    return save_and_resize_image(choice, QStringLiteral("category"));
  return current_path;
}

CategoryWriteResult add_category(const ConnectionFactory& connect, const CategoryInput& typed,
                                 const QString& employee) {
  const CategoryInput input = trimmed(typed);
  if (input.name.isEmpty()) return refusal(CategoryOutcome::NameMissing);
  try {
    // A picture over the budget fails the write, with its translated reason as the message.
    const QString image =
        input.image_choice.isEmpty()
            ? QString()
            : save_and_resize_image(input.image_choice, QStringLiteral("category"));
    // Connecting only after the picture is stored keeps the resizing out of the write transaction,
    // so other writers do not wait for it.
    db::Connection conn = connect();
    db::WriteTransaction tx(conn);
    conn.execute(QStringLiteral("INSERT INTO categories (name, name_en, name_fr, image_path) "
                                "VALUES (?, ?, ?, ?)"),
                 {input.name, input.name_en, input.name_fr, image});
    // Read straight after the INSERT, because a later insert on this connection would replace the
    // value.
    const qint64 id = conn.last_insert_rowid();
    clear_tombstone(conn, input.name);
    log_activity(who(employee), QStringLiteral("إضافة"), kEntity, input.name,
                 QStringLiteral("تم إضافة فئة جديدة: ") + input.name, &conn);
    tx.commit();
    return refusal(CategoryOutcome::Done, id, input.name);
  } catch (const std::exception& e) {
    return from_failure(e);
  }
}

CategoryWriteResult update_category(const ConnectionFactory& connect, qint64 id,
                                    const CategoryInput& typed, const QString& current_image_path,
                                    const QString& employee) {
  const CategoryInput input = trimmed(typed);
  if (input.name.isEmpty()) return refusal(CategoryOutcome::NameMissing, id);
  try {
    const QString image = edited_image_path(input.image_choice, current_image_path);
    db::Connection conn = connect();
    db::WriteTransaction tx(conn);
    const auto row =
        conn.fetch_one(QStringLiteral("SELECT name FROM categories WHERE id = ?"), {id});
    if (!row) return refusal(CategoryOutcome::Vanished, id, input.name);
    const QString old_name = row->text(0);
    const bool renamed = old_name != input.name;
    // Only a changed name is refused: the raw-materials category can still get new translations or
    // another picture. The result carries the stored name, not the typed one.
    if (renamed && is_raw_materials(old_name))
      return refusal(CategoryOutcome::RawMaterials, id, old_name);
    conn.execute(QStringLiteral("UPDATE categories SET name = ?, name_en = ?, name_fr = ?, "
                                "image_path = ?, is_synced = 0 WHERE id = ?"),
                 {input.name, input.name_en, input.name_fr, image, id});
    // SQLite counts the rows the WHERE matched, even when the new values equal the old, so saving
    // without a change still gives 1.
    if (conn.changes() != 1) return refusal(CategoryOutcome::Vanished, id, input.name);
    // Renaming A to B drops a pending mark for B and leaves one for A. An edit that keeps the name
    // touches no tombstone.
    if (renamed) {
      clear_tombstone(conn, input.name);
      // An unnamed row never reached the cloud under a name.
      if (!old_name.trimmed().isEmpty()) write_tombstone(conn, kTable, old_name);
    }
    log_activity(who(employee), QStringLiteral("تعديل"), kEntity, input.name,
                 QStringLiteral("تم تعديل بيانات الفئة: ") + input.name, &conn);
    tx.commit();
    return refusal(CategoryOutcome::Done, id, input.name);
  } catch (const std::exception& e) {
    return from_failure(e);
  }
}

CategoryDeleteSurvey survey_category_delete(const ConnectionFactory& connect, qint64 id) {
  CategoryDeleteSurvey survey;
  db::Connection conn = connect();
  const auto row = conn.fetch_one(QStringLiteral("SELECT name FROM categories WHERE id = ?"), {id});
  // The defaults already say that the category does not exist, so the caller must look at `exists`
  // before the other fields.
  if (!row) return survey;
  survey.exists = true;
  survey.name = row->text(0);
  survey.raw_materials = is_raw_materials(survey.name);
  survey.count =
      conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE category_id = ?"), {id})
          .toInt();
  // The conditions on a target are the same as in delete_category, which tests the chosen one
  // again. Change both together, or the user is offered targets that the delete then refuses.
  for (const db::Row& r :
       conn.execute(QStringLiteral("SELECT id, name FROM categories WHERE id != ? AND "
                                   "name != 'مواد أولية' AND name IS NOT NULL AND name != ''"),
                    {id}))
    survey.targets.push_back({r.integer(0), r.text(1)});
  return survey;
}

CategoryWriteResult delete_category(const ConnectionFactory& connect, qint64 id,
                                    std::optional<qint64> target, const QString& employee) {
  try {
    db::Connection conn = connect();
    db::WriteTransaction tx(conn);
    const auto row =
        conn.fetch_one(QStringLiteral("SELECT name FROM categories WHERE id = ?"), {id});
    if (!row) return refusal(CategoryOutcome::Vanished, id);
    // The name of this moment goes into the tombstone, whatever the list showed.
    const QString name = row->text(0);
    if (is_raw_materials(name)) return refusal(CategoryOutcome::RawMaterials, id, name);
    int moved = 0;
    // The target is checked again inside the transaction. Comparing it with `id` also refuses the
    // category itself, whose products would otherwise be moved into the row about to be deleted.
    if (target) {
      const auto to =
          conn.fetch_one(QStringLiteral("SELECT name FROM categories WHERE id = ? AND id != ? AND "
                                        "name != 'مواد أولية' AND name IS NOT NULL AND name != ''"),
                         {*target, id});
      if (!to) return refusal(CategoryOutcome::TargetGone, id, name);
      // The products move before the DELETE below, so none is left pointing at a removed category.
      moved = catalog::reassign_category(conn, id, *target);
    } else {
      // Counted empty when the user was asked; a product that arrived since must not lose
      // its category.
      const int now =
          conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE category_id = ?"), {id})
              .toInt();
      if (now > 0) {
        CategoryWriteResult r = refusal(CategoryOutcome::ProductsRemain, id, name);
        // The fresh count lets the caller tell the user how many products are in the way.
        r.products = now;
        return r;
      }
    }
    conn.execute(QStringLiteral("DELETE FROM categories WHERE id = ?"), {id});
    // Must directly follow the DELETE: changes() reports the latest statement, and the tombstone
    // and log writes below would replace its count.
    if (conn.changes() != 1) return refusal(CategoryOutcome::Vanished, id, name);
    // The cloud knows categories by name; an unnamed row never reached it.
    if (!name.trimmed().isEmpty()) write_tombstone(conn, kTable, name);
    log_activity(who(employee), QStringLiteral("حذف"), kEntity, name,
                 QStringLiteral("تم حذف الفئة: ") + name, &conn);
    tx.commit();
    CategoryWriteResult done = refusal(CategoryOutcome::Done, id, name);
    // Stays 0 when no target was given, since the category was then found empty.
    done.products = moved;
    return done;
  } catch (const std::exception& e) {
    return from_failure(e);
  }
}

std::vector<ManagedCategory> list_managed_categories(const ConnectionFactory& connect,
                                                     bool catalogue_only) {
  db::Connection conn = connect();
  // Both queries must return the same six columns in the same order, because the loop below reads
  // them by position. The count is a subquery, so a category without products is still listed,
  // with 0.
  const QString sql = catalogue_only
                          ? QStringLiteral(
                                "SELECT c.id, c.name, c.image_path, c.name_en, c.name_fr, "
                                "(SELECT COUNT(*) FROM products p WHERE p.category_id = c.id) "
                                "FROM categories c WHERE c.name != 'مواد أولية' AND "
                                "c.name IS NOT NULL AND c.name != ''")
                          : QStringLiteral(
                                "SELECT c.id, c.name, c.image_path, c.name_en, c.name_fr, "
                                "(SELECT COUNT(*) FROM products p WHERE p.category_id = c.id) "
                                "FROM categories c");
  std::vector<ManagedCategory> out;
  for (const db::Row& r : conn.execute(sql))
    out.push_back(
        {r.integer(0), r.text(1), r.text(2), r.text(3), r.text(4), static_cast<int>(r.integer(5))});
  return out;
}

}  // namespace pos::products
