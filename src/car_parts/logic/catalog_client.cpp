/*
 * Fetches the shared catalogue over HTTP and turns its loosely typed JSON records into plain text
 * fields. search_catalog_parts checks the store, sends the request and passes the records to
 * part_from_record, which reads each value through record_value_text; fetch_lookup_list takes the
 * same route without store headers and returns the raw array. The parsing helpers report a
 * malformed answer by throwing, and the fetching functions catch that, print one console line and
 * return an empty or error result. Apart from the constant activity table nothing is kept between
 * calls.
 */
#include "car_parts/logic/catalog_client.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <stdexcept>

#include "core/text.h"
#include "products_editor/logic/shared_catalog.h"

namespace pos::car_parts {

namespace {

// A search answer is a list of small records.
constexpr qint64 kAnswerCap = 16 * 1024 * 1024;

const char* const kModulePrefix = "[car_parts_catalog_module] ";

QString error_text(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The answer's body as a JSON object; throws when it is none.
json::Object answer_object(const net::Response& answer) {
  std::optional<json::Value> doc = json::parse(QString::fromUtf8(answer.body));
  // Throwing, rather than giving an empty object, lets the callers tell a broken answer from one
  // that merely lacks the list.
  if (!doc || !doc->is_object()) throw std::runtime_error("the answer is not a JSON object");
  return std::move(doc->as_object());
}

// The array under `key`; a missing or null member is an empty list.
json::Array member_list(const json::Object& object, const QString& key) {
  const json::Value* value = object.find(key);
  if (!value || value->is_null()) return {};
  // A member that is present but of another type is an error, so it gets reported instead of
  // passing for an empty list.
  if (!value->is_array()) throw std::runtime_error(key.toStdString() + " is not a list");
  return value->as_array();
}

// Drops a needless fraction: 12.0 gives "12", while 1.5 keeps its decimals. The size limit also
// protects the cast, since converting a double outside the range of qint64 is undefined.
QString whole_or_shortest(double value) {
  constexpr double kExact = 9007199254740992.0;  // 2^53: whole doubles below it are exact
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < kExact)
    return QString::number(static_cast<qint64>(value));
  QString text = number_text(value);
  // A whole value of 2^53 or more skips the integer branch, so a ".0" in its text is removed here.
  if (text.endsWith(QLatin1String(".0"))) text.chop(2);
  return text;
}

}  // namespace

// Built on the first call and handed out by reference, so callers may keep references to its rows.
// The order matters beyond display: spare_parts_activity falls back to the row at index 3.
const std::vector<CatalogActivity>& catalog_activities() {
  static const std::vector<CatalogActivity> activities = {
      {"food_stuffs", "مواد غذائية", "Food Stuffs", "Alimentation", "🍔"},
      {"sports_equipment", "أدوات رياضية", "Sports Equipment", "Articles de sport", "⚽"},
      {"school_supplies", "أدوات مدرسية", "School Supplies", "Fournitures scolaires", "✏️"},
      {"spare_parts", "قطع غيار السيارات", "Car Spare Parts", "Pièces détachées auto", "🔧"},
      {"clothing", "ملابس", "Clothing", "Vêtements", "👕"},
      {"hardware_drugstore", "خردوات وعقاقير", "Hardware & Drugstore", "Droguerie", "🧴"},
      {"restaurant", "مطعم", "Restaurant", "Restaurant", "🍽️"},
      {"cafe", "مقهى", "Café", "Café", "☕"},
      {"kiosk", "كشك", "Kiosk", "Kiosque", "🏪"},
      {"cosmetics", "مواد تجميل", "Cosmetics", "Produits cosmétiques", "💄"},
  };
  return activities;
}

const CatalogActivity& spare_parts_activity() {
  const auto& all = catalog_activities();
  for (const CatalogActivity& activity : all)
    if (QLatin1String(activity.key) == QLatin1String("spare_parts")) return activity;
  // Index 3 is the same spare parts row, so this fallback is right only while the table keeps its
  // order.
  return all.at(3);
}

QString activity_label(const CatalogActivity& activity, const QString& lang) {
  const char* name = lang == QLatin1String("en")   ? activity.en
                     : lang == QLatin1String("fr") ? activity.fr
                                                   : activity.ar;
  // A null or empty translation falls back to Arabic, so a new row needs at least its Arabic name.
  return name && *name ? QString::fromUtf8(name) : QString::fromUtf8(activity.ar);
}

void print_catalog_line(const QString& line) {
  std::fprintf(stderr, "%s%s\n", kModulePrefix, line.toUtf8().constData());
  std::fflush(stderr);
}

QString record_value_text(const json::Value* value) {
  if (!value) return QString();
  if (value->is_string()) return value->as_string();
  if (value->is_int()) return QString::number(value->as_int());
  if (value->is_double()) return whole_or_shortest(value->as_double());
  if (value->is_bool()) return value->as_bool() ? QStringLiteral("True") : QStringLiteral("False");
  // Nested lists are flattened by recursion and items without text are dropped: ["A", null, [1,
  // 2]] gives "A, 1, 2".
  if (value->is_array()) {
    QStringList items;
    for (const json::Value& item : value->as_array()) {
      const QString text = record_value_text(&item);
      if (!text.isEmpty()) items << text;
    }
    return items.join(QStringLiteral(", "));
  }
  return QString();
}

CatalogPart part_from_record(const json::Value& record) {
  CatalogPart part;
  if (!record.is_object()) return part;
  const auto text = [&record](const char* key) {
    return record_value_text(record.find(QString::fromLatin1(key)));
  };
  const json::Value* id = record.find(QStringLiteral("id"));
  // The id stays unset for null, a list or an object, whereas the other fields accept the joined
  // text of a list. An empty string still counts as an id here; part_picture_temp_path treats it
  // like a missing one.
  if (id && (id->is_string() || id->is_number() || id->is_bool())) part.id = record_value_text(id);
  part.name = text("name");
  part.image_url = text("image_url");
  part.manufacturer = text("manufacturer");
  part.reference_number = text("reference_number");
  part.compatible_models = text("compatible_models");
  return part;
}

QString part_subtitle(const CatalogPart& part) {
  QStringList pieces;
  // Empty pieces are skipped so that no separator is left dangling: a part without a reference
  // number shows "manufacturer | models".
  for (const QString* piece : {&part.manufacturer, &part.reference_number, &part.compatible_models})
    if (!piece->isEmpty()) pieces << *piece;
  return pieces.join(QStringLiteral(" | "));
}

bool store_registered(const std::optional<cloud::RequestContext>& context) {
  // The key is asked for last, so a missing context or store id is answered without waiting for
  // it.
  return context && context->has_store_id() && context->has_api_key();
}

bool store_may_be_registered(const std::optional<cloud::RequestContext>& context) {
  return context && context->has_store_id() && context->may_have_api_key();
}

SearchOutcome search_catalog_parts(const std::optional<cloud::RequestContext>& context,
                                   const QString& activity_key, const QString& query) {
  SearchOutcome outcome;
  // This test also makes the dereferences of `context` below valid, so it has to stay ahead of
  // them.
  if (!store_registered(context)) {
    outcome.error = SearchError::NeedsSetup;
    return outcome;
  }
  try {
    net::RequestOptions options;
    options.headers = context->store_headers();
    options.params = {{QStringLiteral("activity"), activity_key}};
    if (!query.isEmpty()) options.params.emplace_back(QStringLiteral("search"), query);
    options.timeout = 15;
    options.max_body_bytes = kAnswerCap;
    const auto answer = context->make_request(
        QStringLiteral("GET"), context->server_url + QStringLiteral("/parts-catalog"), options);
    if (!answer || answer->status != 200) {
      outcome.error = SearchError::LoadError;
      return outcome;
    }
    // member_list returns its own array, so the loop does not depend on the temporary answer
    // object. Entries that are not objects are skipped, which can make the result shorter than the
    // received list.
    for (const json::Value& record : member_list(answer_object(*answer), QStringLiteral("parts")))
      if (record.is_object()) outcome.parts.push_back(part_from_record(record));
  } catch (const std::exception& e) {
    print_catalog_line(QStringLiteral("فشل جلب الكتالوج: ") + error_text(e));
    // An exception may come after some parts were added; clearing them keeps a LoadError from
    // arriving with a partial list.
    outcome.parts.clear();
    outcome.error = SearchError::LoadError;
  }
  return outcome;
}

json::Array fetch_lookup_list(const cloud::RequestContext& context, const QString& path,
                              const QString& list_key, const net::Pairs& params) {
  const QString failed = QStringLiteral("فشل جلب ") + path;
  try {
    net::RequestOptions options;
    options.params = params;
    options.timeout = 15;
    options.max_body_bytes = kAnswerCap;
    const auto answer =
        context.make_request(QStringLiteral("GET"), context.server_url + path, options);
    if (!answer || answer->status != 200) {
      print_catalog_line(
          failed + QStringLiteral(": HTTP ") +
          (answer ? QString::number(answer->status) : QStringLiteral("no response")));
      return {};
    }
    return member_list(answer_object(*answer), list_key);
  } catch (const std::exception& e) {
    print_catalog_line(failed + QStringLiteral(": ") + error_text(e));
  }
  // For the caller a failure looks the same as a list without entries; only the console line tells
  // them apart.
  return {};
}

QString part_picture_temp_path(const CatalogPart& part) {
  QString safe;
  // Characters outside the allowed set are dropped, not replaced: the id "../12" becomes "..12",
  // which is harmless inside a longer file name.
  for (const QChar c : part.id.value_or(QString()))
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
        c == u'.' || c == u'_' || c == u'-')
      safe += c;
  // Reached for a missing id, an empty one, and one such as "//" that loses all its characters.
  // Hashing the address gives the same part the same name on each call.
  if (safe.isEmpty())
    safe = QString::fromLatin1(
        QCryptographicHash::hash(part.image_url.toUtf8(), QCryptographicHash::Md5)
            .toHex()
            .left(16));
  const QDir temp(QDir::tempPath());
  // Both sides of the check below pass through cleanPath, so they are compared in one normal form.
  // The slash added there keeps a sibling folder such as /tmpx from matching /tmp.
  const QString path = QDir::cleanPath(
      temp.filePath(QStringLiteral("dorvane_part_") + safe + QStringLiteral(".jpg")));
  // Only letters, digits and ".-_" are left, so no separator can lead it out of the folder.
  if (!path.startsWith(QDir::cleanPath(temp.absolutePath()) + QLatin1Char('/')))
    throw std::runtime_error("the picture's temporary name leaves the temporary folder");
  return path;
}

QString fetch_part_picture(const net::HttpSession& session, const CatalogPart& part) {
  if (part.image_url.isEmpty()) return QString();
  try {
    // Computed inside the try block because it can throw as well. The path is both where the copy
    // is kept and the text whose digest names the stored picture, so changing how it is built
    // changes the stored names too.
    const QString temp_path = part_picture_temp_path(part);
    return products::fetch_catalog_picture(session, part.image_url, QStringLiteral("part"),
                                           temp_path, temp_path);
  } catch (const std::exception& e) {
    print_catalog_line(QStringLiteral("فشل تنزيل صورة القطعة: ") + error_text(e));
  }
  return QString();
}

}  // namespace pos::car_parts
