/*
 * Brings the service's category list and shared catalogue entries into the local tables, and
 * removes categories that a sync cycle left without products. Both pulls take the same path: fetch
 * and check the answer, store the pictures as files, then apply everything in one write
 * transaction. Pictures come before that transaction because decoding and downloading are slow and
 * would hold the write lock. Whatever throws on the way ends the pull uncommitted and makes it
 * return false. The removal works in two calls, a snapshot of the filled categories before the
 * cycle's changes and a comparison afterwards.
 */
#include "cloud/catalog_pulls.h"

#include <QHash>
#include <QSet>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include "catalog/logic/product_rows.h"
#include "cloud/cloud_pictures.h"
#include "cloud/device_identity.h"
#include "cloud/pulled_pictures.h"
#include "core/db.h"
#include "core/json.h"
#include "core/plugins.h"
#include "core/tombstone.h"
#include "core/translator.h"

namespace pos::cloud {

namespace {

// Exempts this category from both removals below, the mirror's and the emptied one's. The
// comparison is by exact text, so the constant has to match the stored name character for
// character.
const QString kRawMaterials = QStringLiteral("مواد أولية");
// In bytes: 64 * 1024 * 1024 = 67,108,864, the most one answer's body may hold.
constexpr qint64 kAnswerCap = 64LL * 1024 * 1024;
constexpr double kPictureTimeout = 15;

bool feature_on() { return is_plugin_enabled_for_background(QStringLiteral("cloud_sync")); }

// The answer decoded, or none for no answer, another status than 200 or a failed request.
std::optional<json::Value> fetch(const RequestContext& context, const QString& path,
                                 double timeout) {
  try {
    net::RequestOptions options;
    {
      // The connection lives only in this inner block, so it is closed before the request starts
      // waiting on the network.
      auto conn = connect_db();
      options.headers = with_device(context.store_headers(), device_id(conn));
    }
    options.timeout = timeout;
    options.max_body_bytes = kAnswerCap;
    const auto answer =
        context.make_request(QStringLiteral("GET"), context.store_path() + path, options);
    // These cases end quietly; a body that is no JSON object throws below instead, which adds a
    // console line but gives the caller the same empty result.
    if (!answer || answer->status != 200) return std::nullopt;
    auto body = json::parse(QString::fromUtf8(answer->body));
    if (!body || !body->is_object()) throw std::runtime_error("the answer is not a JSON object");
    return body;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Catalogue request %s failed: %s\n", qUtf8Printable(path), e.what());
  }
  return std::nullopt;
}

// A member that holds nothing: absent, null, false, 0, empty text, an empty list or object.
bool blank(const json::Value* v) { return !json::says_yes(v); }

// Checks the whole list before handing it out, so callers may treat each item as an object. The
// result refers into `answer`, which must outlive its use, or to the shared empty list when the
// member holds nothing. A wrong shape throws and so ends the whole pull.
const json::Array& list_of(const json::Value& answer, const char* key) {
  static const json::Array none;
  const json::Value* v = answer.find(QString::fromLatin1(key));
  if (blank(v)) return none;
  if (!v->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
  for (const json::Value& item : v->as_array())
    if (!item.is_object()) throw std::runtime_error(std::string(key) + " holds a non-object");
  return v->as_array();
}

// A member that must be text when it holds anything; empty for absent or null.
QString text_member(const json::Value& item, const char* key) {
  const json::Value* v = item.find(QString::fromLatin1(key));
  if (!v || v->is_null()) return {};
  if (v->is_string()) return v->as_string();
  // A 0 or false counts as nothing: `name_en` 0 gives empty text, while `name_en` 5 throws below
  // and ends the pull.
  if (blank(v)) return {};
  throw std::runtime_error(std::string(key) + " is not text");
}

// The text of a member, or empty when it is no text (a picture that is not text is no picture).
QString loose_text(const json::Value& item, const char* key) {
  // Unlike text_member this does not throw, so an odd picture member costs the picture and not the
  // pull.
  const json::Value* v = item.find(QString::fromLatin1(key));
  return v && v->is_string() ? v->as_string() : QString();
}

// The names of deleted categories, which stand in `remote_id` for this table. They are trimmed
// because the names they are compared with come trimmed from the answer.
QSet<QString> category_tombstones(db::Connection& conn) {
  QSet<QString> names;
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT remote_id FROM deleted_records WHERE table_name = 'categories'")))
    names.insert(r.text(0).trimmed());
  return names;
}

// One category ready to be written: its picture is already a file, so the write transaction only
// has to store the path.
struct ServerCategory {
  QString name;
  QString name_en;
  QString name_fr;
  QString picture;  // the stored path; empty: none obtained
};

}  // namespace

bool pull_categories_from_server(const RequestContext& context) {
  if (!feature_on()) return false;
  const auto answer = fetch(context, QStringLiteral("/categories"), 20);
  if (!answer) return false;
  try {
    std::vector<ServerCategory> entries;
    QSet<QString> server_names;
    {
      auto conn = connect_db();
      // This first read only spares the decoding of pictures for deleted categories; the second
      // read, under the write lock, decides.
      const QSet<QString> tombstoned = category_tombstones(conn);
      // Every picture is decoded and kept before the write transaction opens.
      for (const json::Value& item : list_of(*answer, "categories")) {
        const QString name = text_member(item, "name").trimmed();
        if (name.isEmpty()) continue;
        // Recorded before the tombstone check, because the set tells what the service holds, not
        // what is applied here. The removal pass at the end relies on that meaning.
        server_names.insert(name);
        if (tombstoned.contains(name)) continue;
        ServerCategory entry{name, text_member(item, "name_en"), text_member(item, "name_fr"), {}};
        const QString image = loose_text(item, "image");
        if (!image.isEmpty()) {
          try {
            // The image text itself is the name key: the same text leads to the same file, and a
            // changed one to another path, which is how the update below notices a new picture.
            entry.picture =
                keep_cloud_picture(picture_text_bytes(image), image, QStringLiteral("category"));
          } catch (const std::exception&) {
            // No picture, or no Base64: the names still apply.
          }
        }
        entries.push_back(std::move(entry));
      }
    }
    auto conn = connect_db();
    db::WriteTransaction txn(conn);
    // Read again under the write lock: a deletion made meanwhile still keeps its category away.
    const QSet<QString> tombstoned = category_tombstones(conn);
    // Without the commit at the end none of these rows stays changed, so a failure halfway leaves
    // the categories as they were.
    for (const ServerCategory& e : entries) {
      if (tombstoned.contains(e.name)) continue;
      const auto local = conn.fetch_one(
          QStringLiteral("SELECT id, image_path, is_synced FROM categories WHERE name = ?"),
          {e.name});
      if (local) {
        // A change made here and not yet uploaded wins over the service's copy.
        if (local->integer(2) == 0) continue;
        // An empty path means that no picture was obtained, so the stored one stays. The English
        // and French names are overwritten in both branches, with empty text too.
        if (!e.picture.isEmpty() && e.picture != local->text(1)) {
          conn.execute(QStringLiteral("UPDATE categories SET image_path=?, name_en=?, name_fr=?, "
                                      "is_synced=1 WHERE id=?"),
                       {e.picture, e.name_en, e.name_fr, (*local)[0]});
        } else {
          conn.execute(
              QStringLiteral("UPDATE categories SET name_en=?, name_fr=?, is_synced=1 WHERE id=?"),
              {e.name_en, e.name_fr, (*local)[0]});
        }
      } else {
        // Stored as synced, since the service already holds it. That also puts it within reach of
        // the removal pass once the service drops it.
        conn.execute(QStringLiteral("INSERT INTO categories (name, name_en, name_fr, image_path, "
                                    "is_synced) VALUES (?, ?, ?, ?, 1)"),
                     {e.name, e.name_en, e.name_fr, e.picture});
      }
    }
    // Only synced rows are looked at: a category made here and not yet uploaded is missing from
    // the service's list for a good reason and must survive.
    for (const db::Row& r :
         conn.execute(QStringLiteral("SELECT id, name FROM categories WHERE is_synced = 1"))) {
      const QString name = r.text(1);
      if (name.isEmpty() || server_names.contains(name.trimmed()) || name == kRawMaterials)
        continue;
      // The products let go of the category before its row is deleted, so none is left pointing at
      // an id that no longer exists.
      conn.execute(QStringLiteral("UPDATE products SET category_id = NULL WHERE category_id = ?"),
                   {r[0]});
      conn.execute(QStringLiteral("DELETE FROM categories WHERE id = ?"), {r[0]});
    }
    txn.commit();
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Category pull failed: %s\n", e.what());
  }
  return false;
}

namespace {

struct CatalogPart {
  QString barcode;
  QString name;
  QString name_en;
  QString name_fr;
  QString category_key;
  QString category_image_url;
  QString image_url;
};

// A name, barcode or category key of the wrong type throws, while a picture address of the wrong
// type just becomes empty.
CatalogPart part_of(const json::Value& item) {
  return {text_member(item, "barcode").trimmed(),
          text_member(item, "name").trimmed(),
          text_member(item, "name_en").trimmed(),
          text_member(item, "name_fr").trimmed(),
          text_member(item, "category_key").trimmed(),
          loose_text(item, "category_image_url"),
          loose_text(item, "image_url")};
}

// Pictures fetched once per pull, by address and kind.
class PictureFetcher {
 public:
  // Keeps a reference to the context, which must therefore outlive the fetcher.
  PictureFetcher(const RequestContext& context, double timeout)
      : context_(context), timeout_(timeout) {}

  // Downloads and stores one picture unless this address was already tried for this kind. The
  // prefix is part of the key because it also shapes the file name: one address wanted as
  // "category" and as "product" gives two entries. Once the manager has stopped, nothing more is
  // fetched.
  void want(const QString& url, const QString& prefix) {
    const QString key = prefix + QLatin1Char(' ') + url;
    if (url.isEmpty() || paths_.contains(key) || context_.stopped()) return;
    QString path;
    if (context_.picture_session) {
      if (const auto bytes = download_cloud_picture(*context_.picture_session, url, timeout_))
        path = keep_cloud_picture(*bytes, url, prefix);
    }
    // Entered even when the path is empty, so that an address that failed is not tried again for
    // the next product that shares it.
    paths_.insert(key, path);
  }
  QString path(const QString& url, const QString& prefix) const {
    return paths_.value(prefix + QLatin1Char(' ') + url);
  }

 private:
  const RequestContext& context_;
  double timeout_;
  QHash<QString, QString> paths_;
};

}  // namespace

bool pull_catalog_updates_for_products(const RequestContext& context) {
  if (!feature_on()) return false;
  if (!context.has_store_id() || !context.has_api_key()) return false;
  const auto answer = fetch(context, QStringLiteral("/catalog-updates"), 30);
  if (!answer) return false;
  try {
    std::vector<CatalogPart> parts;
    // Every entry is read before anything is downloaded or written, so one malformed entry ends
    // the pull with no effect.
    for (const json::Value& item : list_of(*answer, "parts")) parts.push_back(part_of(item));
    if (parts.empty()) return true;

    // The downloads go first, with no write transaction open: only what a part may use.
    PictureFetcher pictures(context, context.timeout(kPictureTimeout));
    {
      auto conn = connect_db();
      for (const CatalogPart& p : parts) {
        if (p.barcode.isEmpty()) continue;
        const auto product = conn.fetch_one(
            QStringLiteral("SELECT is_synced FROM products WHERE barcode = ?"), {p.barcode});
        if (!product || product->integer(0) == 0) continue;
        if (!p.category_key.isEmpty() && !p.category_image_url.isEmpty()) {
          const auto category = conn.fetch_one(
              QStringLiteral("SELECT image_path FROM categories WHERE name = ?"), {p.category_key});
          // A category picture is only wanted where there is none yet, or where the category is
          // still to be made.
          if (!category || category->text(0).isEmpty())
            pictures.want(p.category_image_url, QStringLiteral("category"));
        }
        pictures.want(p.image_url, QStringLiteral("product"));
      }
    }

    auto conn = connect_db();
    db::WriteTransaction txn(conn);
    QSet<qint64> made_here;  // categories this pull created: pending, but its own
    for (const CatalogPart& p : parts) {
      if (p.barcode.isEmpty()) continue;
      // Asked again inside the write transaction, because a product may have been edited while the
      // pictures were downloading; it is pending by now and its edit must win.
      const auto product = conn.fetch_one(
          QStringLiteral("SELECT name, name_en, name_fr, category_id, image_path, is_synced FROM "
                         "products WHERE barcode = ?"),
          {p.barcode});
      // Unknown here, or changed here and not yet uploaded: left as it is.
      if (!product || product->integer(5) == 0) continue;
      // In the order name, English and French names, category, picture; the row goes pending.
      catalog::ProductColumns changes;
      const auto change = [&](const char* column, const QVariant& value) {
        changes.emplace_back(QString::fromLatin1(column), value);
      };
      // An empty main name is ignored, but an empty English or French name is applied: with "Tea"
      // stored and "" in the entry, the stored text is cleared.
      if (!p.name.isEmpty() && p.name != product->text(0)) change("name", p.name);
      if (p.name_en != product->text(1)) change("name_en", p.name_en);
      if (p.name_fr != product->text(2)) change("name_fr", p.name_fr);
      if (!p.category_key.isEmpty()) {
        auto category = conn.fetch_one(
            QStringLiteral("SELECT id, image_path, is_synced FROM categories WHERE name = ?"),
            {p.category_key});
        qint64 id = 0;
        QString picture;
        bool pending_elsewhere = false;
        if (category) {
          id = category->integer(0);
          picture = category->text(1);
          // A category with a change of its own waiting for upload keeps its picture; the product
          // may still be moved into it.
          pending_elsewhere = category->integer(2) == 0 && !made_here.contains(id);
        } else {
          // Made as pending, so that the service learns of it by a later upload.
          conn.execute(QStringLiteral("INSERT INTO categories (name, is_synced) VALUES (?, 0)"),
                       {p.category_key});
          id = conn.last_insert_rowid();
          made_here.insert(id);
        }
        // The null check makes a product without a category take the id whatever integer() gives
        // for null.
        if (product->is_null(3) || product->integer(3) != id) change("category_id", id);
        if (!p.category_image_url.isEmpty() && picture.isEmpty() && !pending_elsewhere) {
          const QString path = pictures.path(p.category_image_url, QStringLiteral("category"));
          if (!path.isEmpty())
            conn.execute(
                QStringLiteral("UPDATE categories SET image_path = ?, is_synced = 0 WHERE id = ?"),
                {path, id});
        }
      }
      if (!p.image_url.isEmpty()) {
        // Empty when the download failed or was never tried; the product then keeps the picture it
        // has.
        const QString path = pictures.path(p.image_url, QStringLiteral("product"));
        if (!path.isEmpty() && path != product->text(4)) change("image_path", path);
      }
      // With no difference the row is not touched and stays synced, so a repeated pull causes no
      // new upload.
      if (!changes.empty()) catalog::update_product(conn, p.barcode, changes);
    }
    txn.commit();
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Catalogue update pull failed: %s\n", e.what());
  }
  return false;
}

// The snapshot that delete_categories_emptied later compares against, so it has to be taken before
// the changes whose effect is to be cleaned up.
std::set<qint64> category_ids_with_products() {
  std::set<qint64> ids;
  try {
    auto conn = connect_db();
    for (const db::Row& r : conn.execute(QStringLiteral(
             "SELECT DISTINCT category_id FROM products WHERE category_id IS NOT NULL")))
      ids.insert(r.integer(0));
  } catch (...) {
    // A partly read set is dropped; an empty one makes the later removal do nothing.
    ids.clear();
  }
  return ids;
}

// Only ids from the snapshot are considered, so a category that was already empty before the cycle
// is kept.
void delete_categories_emptied(const RequestContext& context, const std::set<qint64>& ids_before) {
  if (ids_before.empty()) return;
  QStringList removed;
  try {
    auto conn = connect_db();
    db::WriteTransaction txn(conn);
    for (const qint64 id : ids_before) {
      if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE category_id = ?"), {id})
              .toLongLong() > 0)
        continue;
      const auto row =
          conn.fetch_one(QStringLiteral("SELECT name FROM categories WHERE id = ?"), {id});
      // The row may have gone since the snapshot, for instance when the category pull removed it.
      if (!row) continue;
      const QString name = row->text(0);
      if (name.isEmpty() || name == kRawMaterials) continue;
      conn.execute(QStringLiteral("DELETE FROM categories WHERE id = ?"), {id});
      // Written in the same transaction as the deletion, so that the next category pull does not
      // bring the category back.
      write_tombstone(conn, QStringLiteral("categories"), name);
      removed << name;
    }
    txn.commit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Empty categories cleanup error: %s\n", e.what());
    return;
  }
  // Told only after the commit: an error above returns first, and no line then claims a removal
  // that did not last.
  for (const QString& name : removed)
    context.add_log(log_text("log_empty_category_removed", {name}));
}

}  // namespace pos::cloud
