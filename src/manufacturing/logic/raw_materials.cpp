/*
 * Lists, adds, edits and deletes the products marked as raw materials. Typed input passes through
 * check before a connection is opened, and a broken rule comes back as a refusal value. A material
 * that has vanished by the time of an edit or deletion raises RawMaterialGone instead. Each change
 * shares a write transaction with its activity log entry, so an exception before the commit keeps
 * both out.
 */
#include "manufacturing/logic/raw_materials.h"

#include <cmath>

#include "catalog/logic/product_lookup.h"
#include "catalog/logic/product_rows.h"
#include "core/activity_log.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/text.h"
#include "core/tombstone.h"

namespace pos::manufacturing {

namespace {

QString user_or_default(const QString& name) {
  return name.isEmpty() ? QString::fromUtf8(kDefaultUserName) : name;
}

// Empty counts as 0; anything else must be a plain number.
std::optional<double> amount_or_zero(const QString& text) {
  // Only a truly empty text takes this path; spaces alone go on to parse_amount.
  if (text.isEmpty()) return 0.0;
  return parse_amount(text);
}

struct Numbers {
  double cost = 0, stock = 0, min_stock = 0;
};

// Returns the first rule broken, in the order name, barcode, numbers, expiry. `n` is already
// filled when the expiry is refused, so callers may use it only when nothing is returned. An edit
// passes need_barcode as false because its barcode arrives as a separate argument.
std::optional<RawMaterialRefusal> check(const RawMaterialInput& in, Numbers& n, bool need_barcode) {
  if (in.name.trimmed().isEmpty()) return RawMaterialRefusal::NameRequired;
  if (need_barcode && in.barcode.trimmed().isEmpty()) return RawMaterialRefusal::BarcodeRequired;
  const auto cost = amount_or_zero(in.cost);
  const auto stock = amount_or_zero(in.stock);
  const auto min_stock = amount_or_zero(in.min_stock);
  if (!cost || !stock || !min_stock) return RawMaterialRefusal::InvalidNumber;
  n = {*cost, *stock, *min_stock};
  const QString expiry = in.expiry.trimmed();
  if (!expiry.isEmpty() && !clock::valid_date_text(expiry))
    return RawMaterialRefusal::InvalidExpiry;
  return std::nullopt;
}

QString unit_of(const RawMaterialInput& in) {
  const QString unit = in.unit.trimmed();
  return unit.isEmpty() ? in.piece_text : unit;
}

}  // namespace

// The category is found by its stored Arabic name alone, so renaming it makes the next call create
// a new one. The lookup and the insert need the caller's write transaction: otherwise two callers
// could both find nothing and both insert.
qint64 raw_material_category_id(db::Connection& conn) {
  const QVariant id = conn.scalar(QStringLiteral("SELECT id FROM categories WHERE name=?"),
                                  {QString::fromUtf8(kRawMaterialCategory)});
  if (id.isValid() && !id.isNull()) return id.toLongLong();
  conn.execute(QStringLiteral("INSERT INTO categories (name, name_en, name_fr) VALUES (?, ?, ?)"),
               {QString::fromUtf8(kRawMaterialCategory), QStringLiteral("Raw Materials"),
                QStringLiteral("Matières premières")});
  return conn.last_insert_rowid();
}

// Takes the write lock on each call, even when there is nothing to repair, so it needs a writable
// database and may wait for another writer.
std::vector<RawMaterial> load_raw_materials(const ConnectionFactory& connect) {
  auto conn = connect();
  {
    db::WriteTransaction tx(conn);
    std::optional<qint64> category;
    // The category is looked up, and created if need be, only when some raw material lacks one;
    // otherwise file_raw_materials gets an empty optional and no category row appears just from
    // opening the list.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE is_raw_material = 1 AND "
                                   "category_id IS NULL"))
            .toLongLong() > 0) {
      category = raw_material_category_id(conn);
    }
    catalog::file_raw_materials(conn, category);
    tx.commit();
  }
  std::vector<RawMaterial> rows;
  for (const db::Row& r : conn.execute(QStringLiteral(
           "SELECT barcode, name, cost, stock, unit, name_en, name_fr, expiry_date, min_stock\n"
           "FROM products WHERE is_raw_material = 1 ORDER BY name"))) {
    // The values follow the field order of RawMaterial, not the column order of the query: the
    // translated names (5, 6) come before cost, and min_stock (8) before unit (4). Adding a field
    // or a column means checking these numbers again.
    rows.push_back({r.text(0), r.text(1), r.text(5), r.text(6), r.real(2), r.real(3), r.real(8),
                    r.text(4), r.text(7)});
  }
  return rows;
}

// "carton|12" gives "carton" and "kg" stays "kg"; "|12" and an empty text both give piece_text.
QString unit_label(const QString& unit_text, const QString& piece_text) {
  const int bar = unit_text.indexOf(QLatin1Char('|'));
  const QString name = bar >= 0 ? unit_text.left(bar) : unit_text;
  return name.isEmpty() ? piece_text : name;
}

QString plain_quantity(double value) {
  // 5.0 is written without decimals, while 2.5 goes to format_amount_plain. The finite test is
  // needed because infinity equals its own truncation and would pass as a whole number.
  if (std::isfinite(value) && value == std::trunc(value)) return format_fixed(value, 0);
  return format_amount_plain(value);
}

std::optional<RawMaterialRefusal> add_raw_material(const ConnectionFactory& connect,
                                                   const RawMaterialInput& input) {
  Numbers n;
  if (auto refusal = check(input, n, true)) return refusal;
  const QString name = input.name.trimmed();
  const QString barcode = input.barcode.trimmed();
  auto conn = connect();
  db::WriteTransaction tx(conn);
  // Checked under the write lock, so no other writer can take the barcode before the insert. The
  // lookup is not limited to raw materials: an ordinary product with this barcode also refuses the
  // addition. It precedes the category call, so a refusal does not leave a new category to undo.
  if (catalog::product_by_barcode(conn, barcode)) return RawMaterialRefusal::BarcodeExists;
  const qint64 category = raw_material_category_id(conn);
  catalog::insert_product(conn, {{QStringLiteral("barcode"), barcode},
                                 {QStringLiteral("name"), name},
                                 {QStringLiteral("cost"), n.cost},
                                 {QStringLiteral("stock"), n.stock},
                                 {QStringLiteral("unit"), unit_of(input)},
                                 {QStringLiteral("category_id"), category},
                                 {QStringLiteral("expiry_date"), input.expiry.trimmed()},
                                 {QStringLiteral("min_stock"), n.min_stock},
                                 {QStringLiteral("is_raw_material"), 1},
                                 {QStringLiteral("show_on_website"), 0}});
  log_activity(user_or_default(input.user_name), QStringLiteral("إضافة"), QStringLiteral("منتج"),
               name,
               QStringLiteral("إضافة مادة أولية: ") + name + QStringLiteral(" (باركود: ") +
                   barcode + QStringLiteral(")"),
               &conn);
  tx.commit();
  return std::nullopt;
}

RawMaterialGone::RawMaterialGone(const QString& barcode)
    : std::runtime_error("the raw material " + barcode.toStdString() + " no longer exists") {}

// The row is found by the `barcode` argument; input.barcode is ignored, so an edit cannot change a
// barcode. Name, cost, unit and expiry are written each time, even when unchanged.
std::optional<RawMaterialRefusal> update_raw_material(const ConnectionFactory& connect,
                                                      const QString& barcode,
                                                      const RawMaterialInput& input,
                                                      const QString& shown_stock,
                                                      const QString& shown_min_stock) {
  Numbers n;
  if (auto refusal = check(input, n, false)) return refusal;
  const QString name = input.name.trimmed();
  catalog::ProductColumns columns{{QStringLiteral("name"), name},
                                  {QStringLiteral("cost"), n.cost},
                                  {QStringLiteral("unit"), unit_of(input)},
                                  {QStringLiteral("expiry_date"), input.expiry.trimmed()}};
  // The texts are compared, not the numbers. If the dialog showed 10 and a sale has since left 8,
  // an untouched "10" keeps the 8, while a typed "12" replaces it with 12. Retyping "10" as "10.0"
  // counts as a change and writes 10. The shown texts must therefore be passed exactly as they
  // were displayed.
  if (input.stock != shown_stock) columns.emplace_back(QStringLiteral("stock"), n.stock);
  if (input.min_stock != shown_min_stock)
    columns.emplace_back(QStringLiteral("min_stock"), n.min_stock);
  auto conn = connect();
  db::WriteTransaction tx(conn);
  // The throw comes before the log call and the commit, so a failed edit leaves no log entry.
  if (!catalog::update_product(conn, barcode, columns, catalog::Stamp::local_now))
    throw RawMaterialGone(barcode);
  log_activity(user_or_default(input.user_name), QStringLiteral("تعديل"), QStringLiteral("منتج"),
               name,
               QStringLiteral("تعديل مادة أولية: ") + name + QStringLiteral(" (باركود: ") +
                   barcode + QStringLiteral(")"),
               &conn);
  tx.commit();
  return std::nullopt;
}

// DISTINCT lists a recipe once even when several of its lines use the material. NULLIF turns an
// empty recipe name into NULL so that COALESCE moves on to the product's name and then the
// barcode. Two recipes with the same caption both appear, since their ids differ.
QStringList recipes_using_material(db::Connection& conn, const QString& barcode) {
  QStringList names;
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT DISTINCT r.id, COALESCE(NULLIF(r.name, ''), p.name, "
                          "r.finished_barcode) FROM recipes r JOIN recipe_items i ON i.recipe_id "
                          "= r.id LEFT JOIN products p ON p.barcode = r.finished_barcode WHERE "
                          "r.is_active = 1 AND i.raw_barcode = ? ORDER BY r.id"),
           {barcode}))
    names << r.text(1);
  return names;
}

// Does not look at recipes itself; a caller that wants to warn has to ask recipes_using_material
// first. A recipe line still naming the barcode afterwards loads as missing and blocks its recipe
// from running. `name` is used only for the log.
void delete_raw_material(const ConnectionFactory& connect, const QString& barcode,
                         const QString& name, const QString& user_name) {
  auto conn = connect();
  db::WriteTransaction tx(conn);
  if (!catalog::delete_product(conn, barcode)) throw RawMaterialGone(barcode);
  // Written in the transaction of the deletion: a tombstone without the deletion, or the reverse,
  // would leave the two out of step.
  write_tombstone(conn, QStringLiteral("products"), barcode);
  log_activity(user_or_default(user_name), QStringLiteral("حذف"), QStringLiteral("منتج"), name,
               QStringLiteral("حذف مادة أولية: ") + name + QStringLiteral(" (باركود: ") + barcode +
                   QStringLiteral(")"),
               &conn);
  tx.commit();
}

}  // namespace pos::manufacturing
