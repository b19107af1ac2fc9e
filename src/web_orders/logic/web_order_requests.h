#pragma once
// The web orders page's calls to the cloud service for the current store: the order list, and
// the status, hold and delete of one order. Each runs on a background thread and holds only a
// RequestContext copied when it started.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "cloud/request_context.h"
#include "core/json.h"
#include "net/http_session.h"
#include "web_orders/logic/web_order.h"

namespace pos::web_orders {

// The console's words when the store has no cloud identity yet.
inline constexpr const char* kNotRegisteredDetail =
    "المتجر غير مسجَّل سحابياً بعد (store_id/api_key مفقودان) - راجع تبويب الإعدادات";

struct OrderList {
  std::vector<WebOrder> orders;  // in the order of the reply
  bool error = false;
  // The store has no cloud identity yet: nothing was sent, and the page says so in its language.
  bool not_registered = false;
  int status = 0;  // the HTTP status the service answered with; 0 when no answer came
  QString error_detail;
};

// Why a list could not be had: the store has no cloud identity, the service refused the store
// or its key (401, 403, 404), the service answered with another failure, or no answer came.
enum class LoadFailure { none, not_registered, store_unknown, service, connection };
LoadFailure load_failure(const OrderList& list);

// GET the store's web orders; never throws. A failure gives the error and its detail:
// "HTTP <status> - <first 200 characters>", or "<kind>: <message>" (a transport error, a body
// that is not JSON, an `orders` that is not a list of objects); none for a missing identity.
OrderList fetch_orders(const cloud::RequestContext& context);

// One request under the store path (`path` begins with "/"), with the store headers and
// "Content-Type", 20 s; none without the cloud identity or when sending failed (printed).
std::optional<net::Response> request(const cloud::RequestContext& context, const QString& method,
                                     const QString& path,
                                     const std::optional<json::Value>& json_body = std::nullopt);

// "/web-orders/<number>" with the number as one path segment, then `tail`.
QString order_path(const QString& order_number, const QString& tail = QString());

// The reply to a status change: only 200 counts; `wp_pushed` and `wp_detail` read from a JSON
// object (a body that is none counts as forwarded).
struct StatusPush {
  bool ok = false;
  bool wp_pushed = true;
  QString wp_detail;
};
StatusPush read_status_reply(const std::optional<net::Response>& reply);
// After a sale: the detail of a failed push, "HTTP <status or N/A> - <body>".
QString push_failure_detail(const std::optional<net::Response>& reply);

// Sends the status / hold / delete of one order; true for a 200 reply.
StatusPush send_status(const cloud::RequestContext& context, const QString& order_number,
                       const QString& status);
bool send_hold(const cloud::RequestContext& context, const QString& order_number, bool held);
bool send_delete(const cloud::RequestContext& context, const QString& order_number);

}  // namespace pos::web_orders
