/*
 * Loads, saves and deletes products for the editor. load_product_for_edit reads a row, and
 * edit_target_of keeps from it the barcode, names, pictures and quantities as the form first shows
 * them. save_product later compares the form with that snapshot to tell what the user changed.
 * Checks, product write, tombstone and activity entry share one connection and are committed
 * together. Outcomes come back as a status with a detail text, and standard exceptions raised by
 * the database work of a save or delete become the failed status.
 */
#include "products_editor/logic/product_store.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "catalog/logic/product_lookup.h"
#include "catalog/logic/product_rows.h"
#include "core/activity_log.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/text.h"
#include "ui/logic/stored_images.h"

namespace pos::products {

namespace {

// Both writers run this before inserting a tombstone, so the insert also works in a database that
// does not have the table yet.
const QString kTombstoneTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS deleted_records (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "table_name TEXT, remote_id TEXT, deleted_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP)");
const QString kTombstoneInsert =
    QStringLiteral("INSERT INTO deleted_records (table_name, remote_id) VALUES (?, ?)");

// Quantity columns that keep the stored value when their field still shows the loaded one.
const QStringList kQuantityColumns = {"stock", "min_stock", "carton_stock", "carton_min_stock"};

// Carries the label key of the refused field up to save_product. It does not derive from
// std::exception, so the outer handler there would not catch it: the throwing helpers must be
// called inside the inner try.
struct BadNumber {
  QString label_key;
};

// An empty field counts as 0; only text that does not parse is refused.
double number_or_throw(const QString& text, const char* label_key) {
  const auto v = field_number(text);
  if (!v) throw BadNumber{QString::fromLatin1(label_key)};
  return *v;
}

// The fraction is cut towards zero: 7.9 becomes 7 and -7.9 becomes -7. The limit lies a little
// below the largest qint64, about 9.22e18, because casting a double beyond the range is undefined.
qint64 whole_or_throw(const QString& text, const char* label_key) {
  const double v = std::trunc(number_or_throw(text, label_key));
  if (std::fabs(v) >= 9.0e18) throw BadNumber{QString::fromLatin1(label_key)};
  return static_cast<qint64>(v);
}

// True when the typed quantity reads as the number the form showed at opening.
bool same_number(const QString& typed, const QString& shown) {
  // Numbers are compared, not texts, so an emptied field equals a shown "0". A text that does not
  // parse equals nothing, not even itself.
  const auto a = field_number(typed);
  const auto b = field_number(shown);
  return a && b && *a == *b;
}

struct Names {
  QString name, name_en, name_fr;
};

// Trims the names and gives the main name field the last word for the form's language, replacing
// any entry for it in other_names.
Names resolve_names(const ProductForm& form) {
  QHash<QString, QString> set;
  for (auto it = form.other_names.cbegin(); it != form.other_names.cend(); ++it)
    set[it.key()] = it.value().trimmed();
  const QString current = form.name.trimmed();
  set[form.language] = current;
  Names n;
  // The name column must not end up empty when there is no Arabic name. With language "en", name
  // "Tea" and no other names, both name and name_en become "Tea" and name_fr stays empty.
  n.name = set.value("ar").isEmpty() ? current : set.value("ar");
  n.name_en = set.value("en");
  n.name_fr = set.value("fr");
  return n;
}

// A picture the form still shows as loaded stays as it is; any other path is stored anew.
QString stored_picture(const QString& field, const QString& loaded, const QString& prefix) {
  // The loaded path is returned unchanged so that saving an edit does not process the same picture
  // again.
  if (!loaded.isEmpty() && field == loaded) return loaded;
  return save_and_resize_image(field, prefix);
}

using Columns = catalog::ProductColumns;

QString log_details(const QString& action, const QString& name, const QString& barcode) {
  return action + QStringLiteral(" المنتج: ") + name + QStringLiteral(" (باركود: ") + barcode +
         QStringLiteral(")");
}

}  // namespace

namespace {

// The columns the editor loads, in the order load_product_for_edit reads them.
constexpr const char* kEditorColumns =
    "barcode, name, name_en, name_fr, unit, category_id, image_path, carton_image, location, "
    "expiry_date, unit_en, unit_fr, cost, price, price_special, price_wholesale, "
    "price_semi_wholesale, stock, discounted_price, min_stock, carton_cost, carton_price, "
    "carton_price_special, carton_price_wholesale, carton_price_semi_wholesale, carton_stock, "
    "carton_min_stock, carton_discounted_price, is_pinned, show_on_website, "
    "show_price_on_website, is_discounted, can_sell_carton, carton_is_discounted, "
    "is_raw_material, show_expiry_on_website";

QString stored_text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// SQLite can hold text in a numeric column, so a value that QVariant cannot convert is parsed as
// text; null and unreadable values become 0.
double stored_number(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return 0.0;
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (ok) return d;
  return parse_number(v.toString()).value_or(0.0);
}

// Any number other than 0 counts as set; null and text that is no number count as not set.
bool stored_flag(const QVariant& v) { return !v.isNull() && v.toDouble() != 0; }

}  // namespace

// One index walks the row in the order of kEditorColumns. A column added, removed or moved there
// needs the same change at the same place here, or every later field receives its neighbour's
// value.
std::optional<StoredProduct> load_product_for_edit(const QString& barcode) {
  auto conn = connect_db();
  const auto row = conn.fetch_one(QStringLiteral("SELECT %1 FROM products WHERE barcode = ?")
                                      .arg(QLatin1String(kEditorColumns)),
                                  {barcode});
  if (!row) return std::nullopt;
  const db::Row& r = *row;
  StoredProduct p;
  int i = 0;
  for (QString* text : {&p.barcode, &p.name, &p.name_en, &p.name_fr}) *text = stored_text(r[i++]);
  // A null unit leaves the default of StoredProduct in place, unlike the texts above, which become
  // empty.
  if (!r[i].isNull()) p.unit = r[i].toString();
  ++i;
  const QVariant category = r[i++];
  // A null or empty category leaves category_id at its default instead of turning it into 0.
  if (!category.isNull() && category.isValid() && !category.toString().isEmpty())
    p.category_id = category.toLongLong();
  for (QString* text :
       {&p.image_path, &p.carton_image, &p.location, &p.expiry_date, &p.unit_en, &p.unit_fr})
    *text = stored_text(r[i++]);
  for (double* number : {&p.cost, &p.price, &p.price_special, &p.price_wholesale,
                         &p.price_semi_wholesale, &p.stock, &p.discounted_price})
    *number = stored_number(r[i++]);
  // A null minimum stays unset, which lets edit_target_of tell it from a stored 0.
  if (!r[i].isNull()) p.min_stock = stored_number(r[i]);
  ++i;
  for (double* number : {&p.carton_cost, &p.carton_price, &p.carton_price_special,
                         &p.carton_price_wholesale, &p.carton_price_semi_wholesale, &p.carton_stock,
                         &p.carton_min_stock, &p.carton_discounted_price})
    *number = stored_number(r[i++]);
  for (bool* flag :
       {&p.is_pinned, &p.show_on_website, &p.show_price_on_website, &p.is_discounted,
        &p.can_sell_carton, &p.carton_is_discounted, &p.is_raw_material, &p.show_expiry_on_website})
    *flag = stored_flag(r[i++]);
  return p;
}

// The result is placed into SQL text by save_product, so it must stay one of these fixed column
// names and never be the language text itself. Any language other than "en" and "fr" uses name.
QString name_column(const QString& lang) {
  if (lang == QLatin1String("en")) return QStringLiteral("name_en");
  if (lang == QLatin1String("fr")) return QStringLiteral("name_fr");
  return QStringLiteral("name");
}

// Takes the snapshot that save_product measures changes against. The quantities have to be the
// same numbers the form shows at opening, otherwise an untouched field would look edited.
EditTarget edit_target_of(const StoredProduct& p, const QString& lang) {
  EditTarget t;
  t.barcode = p.barcode;
  t.name = p.name;
  t.name_in_language = lang == QLatin1String("en")   ? p.name_en
                       : lang == QLatin1String("fr") ? p.name_fr
                                                     : p.name;
  t.image_path = p.image_path;
  t.carton_image = p.carton_image;
  t.stock = format_amount_plain(p.stock);
  // A product without a stored minimum shows "5". If the user leaves that alone, the save skips
  // the column and the database value stays null.
  t.min_stock = p.min_stock ? format_amount_plain(*p.min_stock) : QStringLiteral("5");
  t.carton_stock = format_amount_plain(p.carton_stock);
  t.carton_min_stock = format_amount_plain(p.carton_min_stock);
  return t;
}

// No user, or one without a full name, is logged under this general word, so the activity entry is
// never nameless.
QString activity_user_name(const UserData* user) {
  if (!user || user->full_name.isEmpty()) return QStringLiteral("موظف");
  return user->full_name;
}

// Empty means 0 and nullopt means unreadable; callers must keep the two apart.
std::optional<double> field_number(const QString& text) {
  if (text.isEmpty()) return 0.0;
  return parse_amount(text);
}

// An edit target means update, none means insert. Checks run from cheap to costly: required
// fields, then duplicates, expiry date and numbers, then pictures and the write. A return before
// tx.commit() leaves the database changes uncommitted.
SaveResult save_product(const ProductForm& form, const std::optional<EditTarget>& edit,
                        const UserData* user) {
  SaveResult result;
  const QString barcode = form.barcode.trimmed();
  const QString current_name = form.name.trimmed();
  if (barcode.isEmpty() || current_name.isEmpty()) {
    result.status = SaveStatus::missing_barcode_or_name;
    return result;
  }
  if (!form.category_id) {
    result.status = SaveStatus::missing_category;
    return result;
  }
  try {
    // The duplicate checks read under the write lock, so no other window or the sync thread can
    // take the barcode or the name between the check and the write.
    auto conn = connect_db();
    db::WriteTransaction tx(conn);
    std::optional<QString> taken_by_name, taken_by_barcode;
    {
      // An unchanged barcode is not looked up, since the search would find the product being
      // edited.
      if (!edit || barcode != edit->barcode) {
        if (const auto other = catalog::product_by_barcode(conn, barcode))
          taken_by_name = other->names.value(0);
      }
      // The typed name is compared with the same language's column of the other products.
      const QString col = name_column(form.language);
      // An unchanged name is not checked either, so a product that already shares its name with
      // another can still have its price edited.
      if (!edit || current_name != edit->name_in_language.trimmed()) {
        // The row being edited is excluded by its old barcode, which it still carries at this
        // point even when the form holds a new one.
        const auto row =
            edit ? conn.fetch_one(
                       QStringLiteral("SELECT barcode FROM products WHERE %1 = ? AND barcode != ?")
                           .arg(col),
                       {current_name, edit->barcode})
                 : conn.fetch_one(
                       QStringLiteral("SELECT barcode FROM products WHERE %1 = ?").arg(col),
                       {current_name});
        if (row) taken_by_barcode = row->text(0);
      }
    }
    // The two variables are named after what they hold, not after what clashed: a taken barcode
    // reports the other product's name, a taken name the other product's barcode. When both clash,
    // the barcode is reported.
    if (taken_by_name) {
      result.status = SaveStatus::barcode_taken;
      result.detail = *taken_by_name;
      return result;
    }
    if (taken_by_barcode) {
      result.status = SaveStatus::name_taken;
      result.detail = *taken_by_barcode;
      return result;
    }

    const Names names = resolve_names(form);
    const QString expiry = form.expiry_date.trimmed();
    // An empty date is allowed and means none was given; only a filled field must be valid.
    if (!expiry.isEmpty() && !clock::valid_date_text(expiry)) {
      result.status = SaveStatus::bad_expiry;
      return result;
    }

    // Numbers are read before any picture is stored, so a refused number leaves no file.
    Columns cols;
    // Elements of a braced list are evaluated in order, so with several bad numbers the first in
    // this list is the one reported. The piece stock and minimum are cut to whole numbers, while
    // the carton ones keep fractions: 30 pieces at 12 a carton are 2.5 cartons. The unit is joined
    // as "name|pieces", the form split_unit takes apart. Both picture columns are filled in
    // further down.
    try {
      const auto flag = [](bool b) { return QVariant(b ? 1 : 0); };
      cols = {
          {"barcode", barcode},
          {"name", names.name},
          {"price", number_or_throw(form.price, "pt_retail_price")},
          {"price_special", number_or_throw(form.price_special, "pt_special_price")},
          {"price_wholesale", number_or_throw(form.price_wholesale, "pt_wholesale_price")},
          {"price_semi_wholesale",
           number_or_throw(form.price_semi_wholesale, "pt_semi_wholesale_price")},
          {"cost", number_or_throw(form.cost, "pt_product_cost")},
          {"stock", whole_or_throw(form.stock, "pt_available_qty")},
          {"category_id", *form.category_id},
          {"image_path", QString()},
          {"min_stock", whole_or_throw(form.min_stock, "pt_min_qty")},
          {"unit", form.unit_name.trimmed() + "|" + form.unit_count.trimmed()},
          {"is_pinned", flag(form.is_pinned)},
          {"show_on_website", flag(form.show_on_website)},
          {"show_price_on_website", flag(form.show_price_on_website)},
          {"is_discounted", flag(form.is_discounted)},
          {"discounted_price", number_or_throw(form.discounted_price, "pt_discounted_price_label")},
          {"can_sell_carton", flag(form.can_sell_carton)},
          {"carton_cost", number_or_throw(form.carton_cost, "pt_unit_cost")},
          {"carton_price", number_or_throw(form.carton_price, "pt_unit_retail_price")},
          {"carton_price_special",
           number_or_throw(form.carton_price_special, "pt_unit_special_price")},
          {"carton_price_wholesale",
           number_or_throw(form.carton_price_wholesale, "pt_unit_wholesale_price")},
          {"carton_price_semi_wholesale",
           number_or_throw(form.carton_price_semi_wholesale, "pt_unit_semi_wholesale_price")},
          {"carton_stock", number_or_throw(form.carton_stock, "pt_unit_available_qty")},
          {"carton_min_stock", number_or_throw(form.carton_min_stock, "pt_unit_min_qty")},
          {"carton_image", QString()},
          {"name_en", names.name_en},
          {"name_fr", names.name_fr},
          {"carton_is_discounted", flag(form.carton_is_discounted)},
          {"carton_discounted_price",
           number_or_throw(form.carton_discounted_price, "pt_discounted_price_label")},
          {"unit_en", form.unit_en.trimmed()},
          {"unit_fr", form.unit_fr.trimmed()},
          {"is_raw_material", flag(form.is_raw_material)},
          {"expiry_date", expiry},
          {"show_expiry_on_website", flag(form.show_expiry_on_website)},
          {"location", form.location.trimmed()},
          {"last_updated", clock::now_stamp()},
      };
    } catch (const BadNumber& bad) {
      result.status = SaveStatus::bad_number;
      // The detail is a label key and not a finished message, so the caller has to translate it.
      result.detail = bad.label_key;
      return result;
    }

    // A new product has no loaded path to compare with, so its field always goes through
    // save_and_resize_image.
    const QString image = stored_picture(form.image_path, edit ? edit->image_path : QString(),
                                         QStringLiteral("product"));
    const QString carton_image = stored_picture(
        form.carton_image, edit ? edit->carton_image : QString(), QStringLiteral("carton"));

    // Collects the columns that really go to the database, which for an edit may be fewer than
    // cols.
    Columns written;
    for (auto& c : cols) {
      if (c.first == QLatin1String("image_path")) c.second = image;
      if (c.first == QLatin1String("carton_image")) c.second = carton_image;
      // Stock can change while the form is open. Opened at 10, lowered to 8 by a sale, then saved
      // with only a new price: the field still reads 10 as shown, the column is left out and 8
      // survives. Had the user typed 12, 12 would be written. A new product has nothing to
      // protect, so its columns are all written.
      if (edit && kQuantityColumns.contains(c.first)) {
        // The last branch of both chains stands for carton_min_stock without testing for it; a
        // name added to kQuantityColumns needs its own branch in each.
        const QString& typed = c.first == QLatin1String("stock")          ? form.stock
                               : c.first == QLatin1String("min_stock")    ? form.min_stock
                               : c.first == QLatin1String("carton_stock") ? form.carton_stock
                                                                          : form.carton_min_stock;
        const QString& shown = c.first == QLatin1String("stock")          ? edit->stock
                               : c.first == QLatin1String("min_stock")    ? edit->min_stock
                               : c.first == QLatin1String("carton_stock") ? edit->carton_stock
                                                                          : edit->carton_min_stock;
        if (same_number(typed, shown)) continue;
      }
      written.push_back(c);
    }

    if (edit) {
      // The row lives on under the new barcode, so the old one is recorded as deleted, with the
      // barcode in the remote_id column.
      if (barcode != edit->barcode) {
        conn.execute(kTombstoneTable);
        conn.execute(kTombstoneInsert, {QStringLiteral("products"), edit->barcode});
      }
      // The product was deleted while the form was open: nothing to update is no success.
      if (!catalog::update_product(conn, edit->barcode, written)) {
        // Leaving here skips the commit, so a tombstone inserted just above for a changed barcode
        // is not committed either.
        result.status = SaveStatus::not_found;
        return result;
      }
    } else {
      catalog::insert_product(conn, written);
    }
    const QString action = edit ? QStringLiteral("تعديل") : QStringLiteral("إضافة");
    // The entry is written through the open connection before the commit, so that product and log
    // entry belong to the same transaction.
    log_activity(activity_user_name(user), action, QStringLiteral("منتج"), names.name,
                 log_details(action, names.name, barcode), &conn);
    tx.commit();

    // Set only after the commit has returned: if the commit throws, the handler below reports
    // failed instead.
    result.status = SaveStatus::saved;
    result.barcode = barcode;
    // The names and paths returned are the stored ones, trimmed and resolved, and can differ from
    // what the form holds.
    result.name = names.name;
    result.name_en = names.name_en;
    result.name_fr = names.name_fr;
    result.image_path = image;
    result.carton_image = carton_image;
    return result;
  } catch (const std::exception& e) {
    result.status = SaveStatus::failed;
    result.detail = QString::fromUtf8(e.what());
    return result;
  }
}

// Writes the tombstone first, then deletes the row and logs it, with a single commit at the end.
// The name is used for the log text alone; the barcode picks the row.
DeleteResult delete_product(const QString& barcode, const QString& name, const UserData* user) {
  DeleteResult result;
  try {
    auto conn = connect_db();
    conn.execute(kTombstoneTable);
    conn.execute(kTombstoneInsert, {QStringLiteral("products"), barcode});
    if (!catalog::delete_product(conn, barcode)) {
      // Nothing was deleted, so the tombstone inserted above has to go as well, or it would record
      // a deletion that never took place.
      conn.rollback();
      result.status = DeleteStatus::not_found;
      return result;
    }
    log_activity(activity_user_name(user), QStringLiteral("حذف"), QStringLiteral("منتج"), name,
                 QStringLiteral("حذف المنتج: ") + name + QStringLiteral(" (باركود: ") + barcode +
                     QStringLiteral(")"),
                 &conn);
    conn.commit();
    // Reached only when the commit succeeded; an exception from any step before it ends in the
    // failed status with its message.
    result.status = DeleteStatus::deleted;
  } catch (const std::exception& e) {
    result.status = DeleteStatus::failed;
    result.error = QString::fromUtf8(e.what());
  }
  return result;
}

}  // namespace pos::products
