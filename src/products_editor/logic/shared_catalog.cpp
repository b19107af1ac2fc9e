/*
 * Looks a barcode up in a remote catalogue and offers newly saved products to it, with both
 * exchanges running off the calling thread. Each entry point copies the manager's request context
 * first, and the background body works from that copy alone. A lookup goes from the JSON answer to
 * a record, through the download and storing of its picture, to the caller's callback;
 * plan_catalog_fill then decides what an open form takes from it. Failures in the fetching
 * functions travel as exceptions up to the background body, which prints a line and stops. A
 * counter under a mutex tracks the exchanges in flight.
 */
#include "products_editor/logic/shared_catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QUrl>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/json.h"
#include "core/plugins.h"
#include "net/http_session.h"
#include "platform/logic/image_codecs.h"
#include "platform/logic/picture_file.h"
#include "ui/logic/stored_images.h"

namespace pos::products {

namespace {

// A catalogue answer is one small record.
constexpr qint64 kAnswerCap = 1024 * 1024;

struct ActivityPair {
  const char* business_type;
  const char* activity;
};
// Matched from top to bottom by exact text. A business type without a row here gets no activity,
// so its products are not offered to the catalogue.
constexpr ActivityPair kStoreBusinessTypeToCatalogActivity[] = {
    {"alimentation", "food_stuffs"},
    {"vetements", "clothing"},
    {"pieces_detachees", "spare_parts"},
    {"fournitures_scolaires", "school_supplies"},
    {"articles_de_sport", "sports_equipment"},
    {"droguerie", "hardware_drugstore"},
    {"restaurant", "restaurant"},
    {"cafe", "cafe"},
    {"kiosque", "kiosk"},
    {"cosmetiques", "cosmetics"},
};

// Exchanges still running, so tests can wait for them; the program itself never waits.
std::mutex g_running_mutex;
std::condition_variable g_running_cv;
// Read and changed only with g_running_mutex held; g_running_cv is notified after each decrease.
int g_running = 0;

// Counts one exchange for as long as the object lives, so the count also falls when the body ends
// by an exception.
struct RunningExchange {
  RunningExchange() {
    std::lock_guard lock(g_running_mutex);
    ++g_running;
  }
  ~RunningExchange() {
    std::lock_guard lock(g_running_mutex);
    --g_running;
    g_running_cv.notify_all();
  }
  // A copy would be destroyed too and lower the count twice for one increase, leaving it at -1
  // where the wait looks for 0.
  RunningExchange(const RunningExchange&) = delete;
  RunningExchange& operator=(const RunningExchange&) = delete;
};

// On a thread of the manager's; the body holds a copy of the request context, never the manager.
void run_in_background(CloudSyncManager& manager, std::function<void()> body) {
  // Counted before the thread is asked for, so a wait that begins right after this call already
  // sees the exchange. The shared pointer lets the lambda be copied although RunningExchange
  // cannot be; the count drops when the last copy of the lambda goes.
  auto running = std::make_shared<RunningExchange>();
  manager.run_in_background([running, body = std::move(body)] { body(); });
}

void print_line(const QString& line) { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); }

// A missing key, a null and a value of another type all read as empty text, so a malformed name or
// picture address does not fail the lookup.
QString text_member(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1String(key));
  return v.isString() ? v.toString() : QString();
}

}  // namespace

std::optional<QString> catalog_activity_for_business_type(const QString& business_type) {
  // The comparison is case-sensitive and trims nothing: "kiosque" gives "kiosk", while "Kiosque"
  // gives nullopt.
  for (const auto& p : kStoreBusinessTypeToCatalogActivity)
    if (business_type == QLatin1String(p.business_type)) return QString::fromLatin1(p.activity);
  return std::nullopt;
}

bool shared_catalog_available(const CloudSyncManager* manager) {
  // The null test must stay first, as the next two calls go through the pointer. This is only a
  // first filter: the contribution checks the key itself later, on its own thread.
  return manager && manager->has_store_id() && manager->may_have_api_key() &&
         is_plugin_enabled_for_background(QStringLiteral("cloud_sync"));
}

json::Value build_contribution_body(const QString& activity_key, const QString& barcode,
                                    const QString& name, const QString& name_en,
                                    const QString& name_fr, const QString& image_path,
                                    const QString& category_name) {
  json::Value body = json::Value::object({
      {"activity_key", activity_key},
      {"name", name},
      {"name_en", name_en},
      {"name_fr", name_fr},
      {"barcode", barcode},
      {"category_key", category_name},
      {"pending", true},
  });
  // An empty path, a missing file or a directory just leaves the picture out. A file that exists
  // but cannot be opened throws instead, and the contribution is then not sent at all.
  if (!image_path.isEmpty() && QFileInfo(image_path).isFile()) {
    QFile file(image_path);
    if (!file.open(QIODevice::ReadOnly))
      throw std::runtime_error("cannot read " + image_path.toStdString());
    // Base64 turns every 3 bytes into 4 characters, so a picture of 300,000 bytes adds 400,000
    // characters to the body.
    body.set("image_b64", QString::fromLatin1(file.readAll().toBase64()));
  }
  return body;
}

void _push_new_product_to_shared_catalog(CloudSyncManager* cloud_manager, const QString& barcode,
                                         const QString& name, const QString& name_en,
                                         const QString& name_fr, const QString& image_path,
                                         const QString& category_name) {
  if (!shared_catalog_available(cloud_manager)) return;
  const auto activity =
      catalog_activity_for_business_type(get_setting(QStringLiteral("cloud_business_type")));
  if (!activity) return;
  // Taken on the calling thread while the manager is at hand. The lambda below captures by value,
  // so it owns its context and texts after this function has returned.
  const cloud::RequestContext context = cloud_manager->request_context();
  run_in_background(*cloud_manager, [=] {
    // The key is read here, off the interface thread.
    if (!context.has_api_key()) return;
    // The body is built inside the try because an unreadable picture throws there; nobody waits
    // for this exchange, so a printed line is the only trace of a failure.
    try {
      const json::Value body = build_contribution_body(*activity, barcode, name, name_en, name_fr,
                                                       image_path, category_name);
      net::RequestOptions options;
      options.headers = context.store_headers();
      options.json = body;
      options.timeout = 20;
      options.max_body_bytes = kAnswerCap;
      // The service keeps one record per barcode and activity; its answer is not needed.
      context.make_request(QStringLiteral("POST"),
                           context.server_url + QStringLiteral("/parts-catalog"), options);
    } catch (const std::exception& e) {
      print_line(QStringLiteral("[utils] فشل إرسال المنتج الجديد للكتالوج المشترك: ") +
                 QString::fromUtf8(e.what()));
    } catch (...) {
      print_line(QStringLiteral("[utils] فشل إرسال المنتج الجديد للكتالوج المشترك: unknown error"));
    }
  });
}

std::optional<CatalogPicture> download_catalog_picture(const net::HttpSession& session,
                                                       const QString& url) {
  // An address without a scheme, such as "/img/1.jpg", yields empty text here and is refused like
  // "file:" is, by a throw before any request goes out.
  const QString scheme = QUrl(url).scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
    throw std::runtime_error("picture address is not http or https: " + url.toStdString());
  net::RequestOptions options;
  options.timeout = 10;
  options.max_body_bytes = platform::kPictureCap;
  net::Response answer = session.get(url, options);
  if (answer.status != 200) return std::nullopt;
  // Only a picture within the budget is kept; anything else the address answered with is
  // dropped before it is decoded or written anywhere.
  try {
    platform::check_picture_bytes(answer.body, platform::kPictureBudget);
  } catch (const std::exception& e) {
    print_line(QStringLiteral("[utils] catalogue picture refused: ") + QString::fromUtf8(e.what()));
    return std::nullopt;
  }
  // Passing the check above does not guarantee a decodable picture, hence the null test. Decoding
  // comes before the bytes are moved into the result, which leaves the answer's body unusable.
  QImage image = platform::image_decode(answer.body);
  if (image.isNull()) return std::nullopt;
  return CatalogPicture{std::move(answer.body), std::move(image)};
}

QString fetch_catalog_picture(const net::HttpSession& session, const QString& url,
                              const QString& prefix, const QString& name_key,
                              const QString& kept_copy) {
  const auto picture = download_catalog_picture(session, url);
  if (!picture) return {};
  QString source;
  // A name no other program can foresee, removed when this returns.
  QTemporaryFile temporary(
      QDir(QDir::tempPath()).filePath(QStringLiteral("dorvane_catalog_XXXXXX")));
  // QTemporaryFile creates its file only on open(), so nothing appears in the temporary folder
  // when a kept copy is used.
  if (kept_copy.isEmpty()) {
    if (!temporary.open() || temporary.write(picture->bytes) != picture->bytes.size() ||
        !temporary.flush())
      throw std::runtime_error("cannot write a temporary copy of the picture");
    // The name is known only once the file is open. Closing it does not remove it; the destructor
    // does, so the picture has to be stored before this function returns.
    source = temporary.fileName();
    temporary.close();
  } else {
    // Replaced, never written through: whatever stands at that name (a link) goes first.
    QFile::remove(kept_copy);
    // NewOnly makes the open fail if something still stands at that name, so a removal that did
    // not work ends in the throw below. The flush is tested because a buffered write may fail only
    // then, and the file is closed at the end of this block, before the picture is read back.
    QFile file(kept_copy);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(picture->bytes) != picture->bytes.size() || !file.flush())
      throw std::runtime_error("cannot write " + kept_copy.toStdString());
    source = kept_copy;
  }
  const QString stored = save_and_resize_image(source, prefix, QSize(512, 512), name_key);
  // The helper hands back its source when it could not store it: never keep that path.
  return stored == source ? QString() : stored;
}

std::optional<CatalogRecord> fetch_catalog_record(CloudSyncManager& manager, const QString& barcode,
                                                  const QString& lang) {
  return fetch_catalog_record(manager.request_context(), barcode, lang);
}

std::optional<CatalogRecord> fetch_catalog_record(const cloud::RequestContext& context,
                                                  const QString& barcode, const QString& lang) {
  net::RequestOptions options;
  options.headers = context.store_headers();
  options.params = {{"barcode", barcode}};
  options.timeout = 15;
  options.max_body_bytes = kAnswerCap;
  const auto answer = context.make_request(
      QStringLiteral("GET"), context.server_url + QStringLiteral("/parts-catalog/by-barcode"),
      options);
  // An answer with another status is an ordinary "nothing known", while a 200 whose body is not a
  // JSON object throws.
  if (!answer || answer->status != 200) return std::nullopt;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(answer->body, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    throw std::runtime_error("catalogue answer is not a JSON object");
  const QJsonObject root = doc.object();
  if (!json::says_yes(root.value(QStringLiteral("found")))) return std::nullopt;

  // Stays empty when the answer has no usable part; the record is then still returned, with all
  // its texts empty.
  QJsonObject part;
  const QJsonValue part_value = root.value(QStringLiteral("part"));
  if (json::says_yes(part_value)) {
    if (!part_value.isObject()) throw std::runtime_error("catalogue part is not an object");
    part = part_value.toObject();
  }

  CatalogRecord record;
  // With "en" and an empty "name_en" the next lines fall back to "name"; "ar" or an unlisted code
  // such as "de" reads "name" at once.
  const char* key = lang == QLatin1String("en")   ? "name_en"
                    : lang == QLatin1String("fr") ? "name_fr"
                                                  : "name";
  record.name = text_member(part, key);
  if (record.name.isEmpty()) record.name = text_member(part, "name");

  // Stricter than the names: absent or null means no category, but a number or an object throws
  // and drops the record.
  const QJsonValue category = part.value(QStringLiteral("category_key"));
  if (!category.isUndefined() && !category.isNull()) {
    if (!category.isString()) throw std::runtime_error("category_key is not text");
    record.category = category.toString().trimmed();
  }

  // The picture comes last, so an answer rejected above leaves no stored file behind. A picture
  // answered with 404 only leaves the path empty, and the name and category are kept.
  const QString image_url = text_member(part, "image_url");
  if (!image_url.isEmpty())
    // Named from the barcode: one picture per product, whatever the server calls its records.
    record.saved_image_path =
        fetch_catalog_picture(*context.picture_session, image_url, QStringLiteral("product"),
                              QStringLiteral("catalog:") + barcode);
  return record;
}

void start_catalog_lookup(CloudSyncManager* manager, const QString& barcode, const QString& lang,
                          std::function<void(const CatalogRecord&)> on_found) {
  if (!manager) return;
  const cloud::RequestContext context = manager->request_context();
  run_in_background(*manager, [=] {
    std::optional<CatalogRecord> record;
    try {
      record = fetch_catalog_record(context, barcode, lang);
    } catch (const std::exception& e) {
      print_line(QStringLiteral("[open_add_product_dialog] فشل البحث عن الكود بار بالكتالوج: ") +
                 QString::fromUtf8(e.what()));
      return;
    } catch (...) {
      print_line(QStringLiteral(
          "[open_add_product_dialog] فشل البحث عن الكود بار بالكتالوج: unknown error"));
      return;
    }
    if (!record) return;
    // Separate from the fetch so that a throwing callback is reported as a failed hand-off. The
    // callback runs on this background thread, so it must pass its work to the interface thread
    // before touching widgets.
    try {
      on_found(*record);
    } catch (...) {
      print_line(QStringLiteral(
          "[open_add_product_dialog] فشل البحث عن الكود بار بالكتالوج: hand-off failed"));
    }
  });
}

// Only computes the changes and touches no form. Editing a product named "Tea" without picture or
// category, a record with all three values fills the picture and the category and leaves the name
// unset.
CatalogFill plan_catalog_fill(const QString& looked_up_barcode, const CatalogRecord& record,
                              const CatalogFormState& form) {
  CatalogFill fill;
  // Compared exactly, and the form's barcode is trimmed: a lookup started with "123 " would never
  // match a field showing "123".
  if (form.barcode != looked_up_barcode) return fill;
  const bool has_name = !form.name.trimmed().isEmpty();
  // A name typed into a new product while the request ran wins over the whole result.
  if (!form.editing && has_name) return fill;
  // True even if none of the fields below gets a value, so a caller has to test each one.
  fill.apply = true;
  // An edited product keeps what it has: the catalogue only fills what is empty.
  if (!record.name.isEmpty() && !has_name) fill.name = record.name;
  if (!record.saved_image_path.isEmpty() && form.image_path.trimmed().isEmpty())
    fill.image_path = record.saved_image_path;
  // For a new product the catalogue's category is proposed even if one is already chosen; an
  // edited product gets it only when it has none.
  if (!record.category.isEmpty() && !(form.editing && form.has_category))
    fill.category = record.category;
  return fill;
}

bool wait_for_shared_catalog_idle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(g_running_mutex);
  // The predicate is tested before waiting and after each wake-up, so an idle state returns true
  // at once and a spurious wake-up does no harm. At the time-out the result is the predicate's
  // last value.
  return g_running_cv.wait_for(lock, timeout, [] { return g_running == 0; });
}

}  // namespace pos::products
