#pragma once
// What the add-part form and its panels send to the shared catalogue, and the texts they build
// from the catalogue's lists: the lists of manufacturers and countries, the models text, the
// years of a model, the picture fields and the four contribution bodies.

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "cloud/request_context.h"
#include "core/json.h"

namespace pos::car_parts {

// The text of a catalogue name field, white space removed at both ends; "" for anything else.
QString caption_text(const json::Value* value);

// "1998 - 2004", "1998", "2004" or "": a year that is missing, null, zero, false or empty is
// absent; spaces and hyphens at either end of the result are dropped.
QString years_text(const json::Value* year_from, const json::Value* year_to);

// The models text with `name` appended unless it is already an item: items trimmed, empty ones
// dropped, joined by ", ". Items compare exactly.
QString add_model_to_list(const QString& models_text, const QString& name);

// The manufacturers of a list, by name in the order first seen; a repeated name keeps its place
// and takes the later record's id ("" for a record without one). Records without a name are
// left out.
struct ManufacturerList {
  std::vector<std::pair<QString, QString>> name_to_id;
  QStringList names() const;
  // The id of exactly that name; nullopt when it is not listed or its id is empty.
  std::optional<QString> id_of(const QString& name) const;
};
ManufacturerList manufacturers_from_records(const json::Array& records);
// Every record's name, repeats kept; records without a name left out.
QStringList countries_from_records(const json::Array& records);

// One picture field of a body, or why there is none.
enum class PictureProblem {
  None,
  NotAPicture,  // the chosen file is not a picture, or larger than 10 MB
  NotALink,     // typed text that is neither the chosen file nor an http(s) address
  Unreadable,   // the chosen file could not be read
};
struct PicturePayload {
  std::optional<std::pair<QString, QString>> field;  // key and value
  PictureProblem problem = PictureProblem::None;
};
// The field's text (trimmed) as a picture: the file the user chose in the field's file dialog
// (`chosen_path`, compared exactly) goes as `b64_key` with its Base64 text; an http or https
// address goes as `url_key`; an empty text gives no field.
PicturePayload _image_payload(const QString& path_or_url, const QString& chosen_path,
                              const QString& b64_key, const QString& url_key);

// The bodies, fields in the service's order; the picture field, when there is one, last.
json::Value manufacturer_body(const QString& activity_key, const QString& name,
                              const QString& models, const PicturePayload& logo);
json::Value country_body(const QString& activity_key, const QString& name,
                         const PicturePayload& flag);
json::Value model_body(const QString& model_name, const PicturePayload& picture);
struct PartFields {
  QString name, name_en, name_fr, reference_number, barcode;
  QString manufacturer, country_of_origin;  // the combos' texts
  QString category_key, compatible_models;
};
// Every text trimmed; a combo showing `select_label` sends "".
json::Value part_body(const QString& activity_key, const PartFields& fields,
                      const QString& select_label, const PicturePayload& picture);

// The four contributions. Each carries the store headers; success is status 200 (and, for a
// part, a true `success` in the answer). A failed exchange prints "<failure_line>: <error>".
enum class Contribution { Manufacturer, Country, Model, Part };
bool send_contribution(const cloud::RequestContext& context, Contribution kind,
                       const json::Value& body, const QString& manufacturer_id = QString());

}  // namespace pos::car_parts
