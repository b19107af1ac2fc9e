#pragma once
// The page's conversation with the shared catalogue of parts that every shop reads and enriches:
// the activities it is divided by, the part search, the public lists, a part's picture, and the
// console lines of their failures. Every call here blocks; the page runs them off its thread.

#include <QString>
#include <optional>
#include <vector>

#include "cloud/request_context.h"
#include "core/json.h"
#include "net/http_session.h"

namespace pos::car_parts {

// One merchant activity of the shared catalogue.
struct CatalogActivity {
  const char* key;
  const char* ar;
  const char* en;
  const char* fr;
  const char* icon;
};
// The ten activities, in their fixed order.
const std::vector<CatalogActivity>& catalog_activities();
// The activity the page opens: the car spare parts.
const CatalogActivity& spare_parts_activity();
// Its name in `lang` ("ar", "en" or "fr"; anything else reads as "ar"), else the Arabic name.
QString activity_label(const CatalogActivity& activity, const QString& lang);

// Writes "[car_parts_catalog_module] " + `line` to the console.
void print_catalog_line(const QString& line);

// A value of a catalogue record as one line of text: texts as they are, whole numbers as their
// digits, other numbers by their shortest text, a list as its items joined by ", "; nothing
// shows for null, an object, or a missing value.
QString record_value_text(const json::Value* value);

// What the page reads of a part record.
struct CatalogPart {
  std::optional<QString> id;  // the record's `id` as text; none when missing or not a scalar
  QString name;
  QString image_url;
  QString manufacturer;
  QString reference_number;
  QString compatible_models;
};
CatalogPart part_from_record(const json::Value& record);
// The card's second line: manufacturer, reference number and models that are not empty,
// joined by " | ".
QString part_subtitle(const CatalogPart& part);

// True when the context names a store with its key: the search and every contribution need it.
// Waits for the key, so it is asked where the request is sent.
bool store_registered(const std::optional<cloud::RequestContext>& context);
// The same without waiting, for the interface: a key still being read counts.
bool store_may_be_registered(const std::optional<cloud::RequestContext>& context);

enum class SearchError { None, NeedsSetup, LoadError };
struct SearchOutcome {
  std::vector<CatalogPart> parts;
  SearchError error = SearchError::None;
};

// Searches the activity's parts; `query` goes as `search` only when it is not empty. Without a
// context, a store id or an API key nothing is sent (NeedsSetup). Another status than 200 is a
// LoadError; a failed request or an unreadable answer also prints its console line.
SearchOutcome search_catalog_parts(const std::optional<cloud::RequestContext>& context,
                                   const QString& activity_key, const QString& query);

// A public list (no store headers): the array under `list_key` of the answer to GET `path`,
// empty when the key is missing. Every failure prints its console line and gives [].
json::Array fetch_lookup_list(const cloud::RequestContext& context, const QString& path,
                              const QString& list_key, const net::Pairs& params);

// The temporary copy of a part's picture in the system's temporary folder: "dorvane_part_" +
// the id's text keeping only [A-Za-z0-9._-] + ".jpg"; a part without an id, or with nothing
// left of it, is named by the first 16 hex digits of the MD5 of its picture address.
QString part_picture_temp_path(const CatalogPart& part);
// Downloads the part's picture, keeps it at its temporary path and stores it as "part_" + the
// digest of that path. "" when the part has no picture or its address gives none; a failed
// download prints its console line and gives "".
QString fetch_part_picture(const net::HttpSession& session, const CatalogPart& part);

}  // namespace pos::car_parts
