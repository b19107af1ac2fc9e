/*
 * Builds the JSON bodies of the four contributions and posts them, along with the text and list
 * helpers that surround them. A picture field first becomes a PicturePayload in _image_payload;
 * the body builders add its key and value when there is one, and send_contribution picks the path
 * by kind, sends the body and reduces the answer to true or false. The builders ignore a payload's
 * `problem`, so the caller has to look at it before building a body, or the picture is silently
 * left out. Nothing is kept between calls.
 */
#include "car_parts/logic/contributions.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <exception>
#include <stdexcept>

#include "car_parts/logic/catalog_client.h"
#include "core/json.h"
#include "platform/logic/image_codecs.h"
#include "platform/logic/picture_file.h"

namespace pos::car_parts {

namespace {

json::Value with_picture(json::Value body, const PicturePayload& picture) {
  if (picture.field) body.set(picture.field->first, picture.field->second);
  return body;
}

// A scheme alone is not enough: "https:" has no host and is refused, and so is a host typed
// without its scheme.
bool is_web_address(const QString& text) {
  const QUrl url(text);
  const QString scheme = url.scheme().toLower();
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

}  // namespace

QString caption_text(const json::Value* value) {
  return value && value->is_string() ? value->as_string().trimmed() : QString();
}

QString years_text(const json::Value* year_from, const json::Value* year_to) {
  if (!json::says_yes(year_from) && !json::says_yes(year_to)) return QString();
  const auto year = [](const json::Value* v) {
    return json::says_yes(v) ? record_value_text(v) : QString();
  };
  // The separator is always written and then trimmed where one side is absent: 1998 alone makes
  // "1998 - " and ends as "1998", 2004 alone makes " - 2004" and ends as "2004".
  QString text = year(year_from) + QStringLiteral(" - ") + year(year_to);
  const auto trimmed_away = [](QChar c) { return c == u' ' || c == u'-'; };
  qsizetype begin = 0, end = text.size();
  while (begin < end && trimmed_away(text[begin])) ++begin;
  while (end > begin && trimmed_away(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

// With "A,, B " and the name "C" this gives "A, B, C"; with "A" it gives "A, B". Repeats already
// in the text stay. `name` is used as passed, so it should come without outer spaces, or " A"
// would be added beside "A".
QString add_model_to_list(const QString& models_text, const QString& name) {
  QStringList items;
  for (const QString& piece : models_text.trimmed().split(QLatin1Char(','))) {
    const QString item = piece.trimmed();
    if (!item.isEmpty()) items << item;
  }
  if (!items.contains(name)) items << name;
  return items.join(QStringLiteral(", "));
}

QStringList ManufacturerList::names() const {
  QStringList out;
  for (const auto& [name, id] : name_to_id) out << name;
  return out;
}

std::optional<QString> ManufacturerList::id_of(const QString& name) const {
  // manufacturers_from_records keeps names unique, so the first match is the only one in a list it
  // built.
  for (const auto& [listed, id] : name_to_id)
    if (listed == name) return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
  return std::nullopt;
}

ManufacturerList manufacturers_from_records(const json::Array& records) {
  ManufacturerList list;
  for (const json::Value& record : records) {
    const json::Value* name_value = record.find(QStringLiteral("name"));
    const QString name =
        name_value && name_value->is_string() ? name_value->as_string() : QString();
    if (name.isEmpty()) continue;
    const QString id = record_value_text(record.find(QStringLiteral("id")));
    bool seen = false;
    // The search runs over the vector to preserve the order of first appearance. Records (A, 1),
    // (B, 2), (A, 3) give (A, 3), (B, 2). A later record without an id blanks an earlier one, and
    // id_of then returns nullopt for that name.
    for (auto& [listed, listed_id] : list.name_to_id)
      if (listed == name) {
        listed_id = id;
        seen = true;
      }
    if (!seen) list.name_to_id.emplace_back(name, id);
  }
  return list;
}

QStringList countries_from_records(const json::Array& records) {
  QStringList names;
  for (const json::Value& record : records) {
    const json::Value* name = record.find(QStringLiteral("name"));
    if (name && name->is_string() && !name->as_string().isEmpty()) names << name->as_string();
  }
  return names;
}

// There are three outcomes: neither field nor problem for an empty text, a field with no problem,
// or a problem with no field. An empty text is therefore not an error.
PicturePayload _image_payload(const QString& path_or_url, const QString& chosen_path,
                              const QString& b64_key, const QString& url_key) {
  PicturePayload payload;
  // The trimmed text serves the empty test and the link. The comparison with `chosen_path` uses
  // the raw text, so a file name ending in a space still matches, while any edit after choosing
  // breaks the match and the text is then judged as a link.
  const QString text = path_or_url.trimmed();
  if (text.isEmpty()) return payload;
  // Only a file the user chose is read: a typed or pasted path is never uploaded.
  if (!chosen_path.isEmpty() && path_or_url == chosen_path) {
    const QFileInfo info(chosen_path);
    // The size comes from the file's metadata, so a file already over the cap is turned away
    // before it is read into memory.
    if (!info.isFile() || info.size() > platform::kPictureCap) {
      // Something that exists but is not a regular file, such as a folder, is Unreadable; a
      // missing file and one over the cap both give NotAPicture.
      payload.problem = info.exists() && !info.isFile() ? PictureProblem::Unreadable
                                                        : PictureProblem::NotAPicture;
      return payload;
    }
    QFile file(chosen_path);
    if (!file.open(QIODevice::ReadOnly)) {
      payload.problem = PictureProblem::Unreadable;
      return payload;
    }
    const QByteArray bytes = file.readAll();
    bool picture = false;
    // Decoding is only a test, and a null image and an exception count alike as a failure. What
    // gets sent is the file's own bytes, not a re-encoded picture.
    try {
      picture = !platform::image_decode(bytes).isNull();
    } catch (const std::exception&) {
      picture = false;
    }
    if (!picture) {
      payload.problem = PictureProblem::NotAPicture;
      return payload;
    }
    payload.field = {b64_key, QString::fromLatin1(bytes.toBase64())};
    return payload;
  }
  // A local path typed by hand ends here: it is not the chosen file and has no web scheme.
  if (!is_web_address(text)) {
    payload.problem = PictureProblem::NotALink;
    return payload;
  }
  payload.field = {url_key, text};
  return payload;
}

json::Value manufacturer_body(const QString& activity_key, const QString& name,
                              const QString& models, const PicturePayload& logo) {
  return with_picture(
      json::Value::object(
          {{"activity_key", activity_key}, {"name", name.trimmed()}, {"models", models.trimmed()}}),
      logo);
}

json::Value country_body(const QString& activity_key, const QString& name,
                         const PicturePayload& flag) {
  return with_picture(
      json::Value::object({{"activity_key", activity_key}, {"name", name.trimmed()}}), flag);
}

// There is no activity key in this body; the manufacturer's id in the request path says where the
// model belongs.
json::Value model_body(const QString& model_name, const PicturePayload& picture) {
  return with_picture(json::Value::object({{"model_name", model_name.trimmed()}}), picture);
}

json::Value part_body(const QString& activity_key, const PartFields& f, const QString& select_label,
                      const PicturePayload& picture) {
  // A combo still showing its prompt means that nothing was chosen. Only the combo's text is
  // trimmed, so `select_label` has to come without outer spaces to match.
  const auto chosen = [&select_label](const QString& combo_text) {
    const QString text = combo_text.trimmed();
    return text == select_label ? QString() : text;
  };
  return with_picture(json::Value::object({
                          {"activity_key", activity_key},
                          {"name", f.name.trimmed()},
                          {"name_en", f.name_en.trimmed()},
                          {"name_fr", f.name_fr.trimmed()},
                          {"reference_number", f.reference_number.trimmed()},
                          {"barcode", f.barcode.trimmed()},
                          {"manufacturer", chosen(f.manufacturer)},
                          {"country_of_origin", chosen(f.country_of_origin)},
                          {"category_key", f.category_key.trimmed()},
                          {"compatible_models", f.compatible_models.trimmed()},
                      }),
                      picture);
}

bool send_contribution(const cloud::RequestContext& context, Contribution kind,
                       const json::Value& body, const QString& manufacturer_id) {
  QString path;
  QString failure;
  switch (kind) {
    case Contribution::Manufacturer:
      path = QStringLiteral("/parts-catalog/manufacturers");
      failure = QStringLiteral("فشل إضافة شركة: ");
      break;
    case Contribution::Country:
      path = QStringLiteral("/parts-catalog/countries");
      failure = QStringLiteral("فشل إضافة بلد: ");
      break;
    case Contribution::Model:
      // The id came from the network: one path segment, whatever it holds.
      path = QStringLiteral("/parts-catalog/manufacturers/") +
             cloud::path_segment(manufacturer_id) + QStringLiteral("/models");
      failure = QStringLiteral("فشل إضافة موديل: ");
      break;
    case Contribution::Part:
      path = QStringLiteral("/parts-catalog");
      failure = QStringLiteral("فشل إضافة قطعة: ");
      break;
  }
  try {
    // Thrown inside the try block so that a missing id is reported on the same kind of console
    // line as a failed request, and before anything is sent.
    if (kind == Contribution::Model && manufacturer_id.isEmpty())
      throw std::invalid_argument("no manufacturer id");
    net::RequestOptions options;
    options.headers = context.store_headers();
    options.json = body;
    options.timeout = 20;
    options.max_body_bytes = 1024 * 1024;
    const auto answer =
        context.make_request(QStringLiteral("POST"), context.server_url + path, options);
    // Another status, or no answer, gives false without a console line; only exceptions print one.
    if (!answer || answer->status != 200) return false;
    if (kind != Contribution::Part) return true;
    const std::optional<json::Value> doc = json::parse(QString::fromUtf8(answer->body));
    if (!doc || !doc->is_object()) throw std::runtime_error("the answer is not a JSON object");
    // A part can be refused with status 200, so a `success` that is missing, null, false or zero
    // also gives false.
    return json::says_yes(doc->find(QStringLiteral("success")));
  } catch (const std::exception& e) {
    print_catalog_line(failure + QString::fromUtf8(e.what()));
  }
  return false;
}

}  // namespace pos::car_parts
