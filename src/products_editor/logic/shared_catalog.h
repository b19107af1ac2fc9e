#pragma once
// The product editor's two exchanges with the cloud service's shared product catalogue: the
// lookup of a barcode, which may fill the form, and the silent contribution of a newly added
// product. Both run on background threads of their own and never show anything.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "core/json.h"

namespace pos {
class CloudSyncManager;
namespace cloud {
struct RequestContext;
}
namespace net {
class HttpSession;
}
}  // namespace pos

namespace pos::products {

// The catalogue's activity for the store's business type ("cloud_business_type"); nullopt for
// an empty or unknown type.
std::optional<QString> catalog_activity_for_business_type(const QString& business_type);

// True when a request may go out: the cloud feature is on and the manager has a store id and
// an API key.
bool shared_catalog_available(const CloudSyncManager* manager);

// The body of a contribution, fields in the service's order; `image_b64` only when
// `image_path` names a readable file.
json::Value build_contribution_body(const QString& activity_key, const QString& barcode,
                                    const QString& name, const QString& name_en,
                                    const QString& name_fr, const QString& image_path,
                                    const QString& category_name);

// Offers a newly saved product to the catalogue of the store's activity, on a thread of the
// manager's (holding only a copy of its request context), and returns at once. Does nothing
// without a usable manager or activity.
void _push_new_product_to_shared_catalog(CloudSyncManager* cloud_manager, const QString& barcode,
                                         const QString& name, const QString& name_en,
                                         const QString& name_fr, const QString& image_path,
                                         const QString& category_name);

// What the catalogue knows of a barcode.
struct CatalogRecord {
  QString name;              // in the asked language, else the Arabic name; may be empty
  QString category;          // `category_key`, trimmed; may be empty
  QString saved_image_path;  // the stored copy of its picture under "assets"; empty for none
};

// Asks the catalogue about the barcode and stores its picture. nullopt when it answers with
// another status than 200 or does not know the barcode; throws on any other failure (request,
// malformed or oversized answer, picture download), so that the caller drops the whole result.
std::optional<CatalogRecord> fetch_catalog_record(const cloud::RequestContext& context,
                                                  const QString& barcode, const QString& lang);
std::optional<CatalogRecord> fetch_catalog_record(CloudSyncManager& manager, const QString& barcode,
                                                  const QString& lang);

// A catalogue picture as it came and as it decodes.
struct CatalogPicture {
  QByteArray bytes;
  QImage image;  // opaque RGB888
};
// Downloads a catalogue picture (http or https only, at most 10 MB, on a session without
// retries). nullopt when the answer is not 200 or not a picture; throws when the download fails.
std::optional<CatalogPicture> download_catalog_picture(const net::HttpSession& session,
                                                       const QString& url);

// Downloads a catalogue picture and stores it as a 512 x 512 JPEG named `prefix` + "_" + the
// digest of `name_key`. The bytes pass through `kept_copy` when it is given (replaced, and left
// there), else through a temporary file removed again. Empty when the answer is not 200 or not a
// picture; throws when the download or the copy fails.
QString fetch_catalog_picture(const net::HttpSession& session, const QString& url,
                              const QString& prefix, const QString& name_key,
                              const QString& kept_copy = QString());

// Runs fetch_catalog_record on a thread of the manager's (holding only a copy of its request
// context); `on_found` is called on that thread when the catalogue knows the barcode. Failures
// print one line and call nothing. A manager that goes away cancels the lookup.
void start_catalog_lookup(CloudSyncManager* manager, const QString& barcode, const QString& lang,
                          std::function<void(const CatalogRecord&)> on_found);

// What the form shows when a result arrives.
struct CatalogFormState {
  bool editing = false;
  QString barcode;     // the barcode field now, trimmed
  QString name;        // the main name field now
  QString image_path;  // the picture field now
  bool has_category = false;
};

// What the result changes in the form; `apply` false drops it whole. A result for another
// barcode, or one that arrives after a name was typed into a new product, is dropped; an
// edited product only gets the fields it lacks.
struct CatalogFill {
  bool apply = false;
  std::optional<QString> name;
  std::optional<QString> image_path;
  std::optional<QString> category;
};
CatalogFill plan_catalog_fill(const QString& looked_up_barcode, const CatalogRecord& record,
                              const CatalogFormState& form);

// For tests: waits until no catalogue thread is running; false after the time-out.
bool wait_for_shared_catalog_idle(std::chrono::milliseconds timeout);

}  // namespace pos::products
