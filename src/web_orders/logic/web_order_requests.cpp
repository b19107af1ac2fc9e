/*
 * Talks to the cloud service about web orders: loads the list and sends status changes, holds and
 * deletions. fetch_orders makes its own call and folds each failure it catches into the OrderList,
 * which load_failure then sorts into a cause to show. The sending functions build a path with
 * order_path and go through request, which returns no reply when the store is not registered or
 * the call throws. They take an order number and leave the WebOrder record alone, so updating it
 * is up to the caller.
 */
#include "web_orders/logic/web_order_requests.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <iostream>

namespace pos::web_orders {

namespace {

void print_line(const QString& text) {
  std::cerr << "[web_orders_module] " << text.toStdString() << std::endl;
}

// The switch has no default, so a compiler can warn when a new kind is not handled. Other shares
// the general name "HttpError" after the switch.
QString kind_name(net::ErrorKind kind) {
  switch (kind) {
    case net::ErrorKind::Timeout:
      return QStringLiteral("Timeout");
    case net::ErrorKind::ConnectionRefused:
      return QStringLiteral("ConnectionRefused");
    case net::ErrorKind::ConnectionLost:
      return QStringLiteral("ConnectionLost");
    case net::ErrorKind::Tls:
      return QStringLiteral("TlsError");
    case net::ErrorKind::RetriesExhausted:
      return QStringLiteral("RetriesExhausted");
    case net::ErrorKind::InvalidRequest:
      return QStringLiteral("InvalidRequest");
    case net::ErrorKind::TooLarge:
      return QStringLiteral("TooLarge");
    case net::ErrorKind::Cancelled:
      return QStringLiteral("Cancelled");
    case net::ErrorKind::Other:
      break;
  }
  return QStringLiteral("HttpError");
}

// Not derived from std::exception, so it passes the general handler in fetch_orders and its text
// is shown without the "Error: " prefix.
struct ListError {
  QString text;
};

// Read by the program's own JSON reader, which takes a number no double holds (1e999) as
// infinite where Qt's refuses the whole reply: that order alone is refused, by read_number.
std::vector<WebOrder> read_list(const net::Response& response) {
  const std::optional<json::Value> doc =
      json::parse_utf8(std::string_view(response.body.constData(), size_t(response.body.size())));
  if (!doc || !doc->is_object())
    throw ListError{QStringLiteral("InvalidJson: the reply is not a JSON object")};
  std::vector<WebOrder> orders;
  const QJsonValue list = json::to_qt(*doc).toObject().value(QLatin1String("orders"));
  // A reply without "orders" is an empty list, not a fault. An "orders" that is null is not
  // Undefined, so it fails the list test below.
  if (list.isUndefined()) return orders;
  if (!list.isArray()) throw ListError{QStringLiteral("InvalidOrders: orders is not a list")};
  for (const QJsonValue& v : list.toArray()) {
    // One element of the wrong type rejects the whole list. The fields inside an order are not
    // looked at here; a bad figure shows up only when it is read.
    if (!v.isObject()) throw ListError{QStringLiteral("InvalidOrders: an order is not an object")};
    orders.emplace_back(v.toObject());
  }
  return orders;
}

}  // namespace

OrderList fetch_orders(const cloud::RequestContext& context) {
  OrderList result;
  try {
    // Without both credentials no request is sent. The separate flag lets load_failure tell this
    // case from a lost connection.
    if (!context.has_store_id() || !context.has_api_key()) {
      result.error = true;
      result.not_registered = true;
    } else {
      net::RequestOptions options;
      options.headers = context.store_headers();
      options.timeout = 15;
      const auto response = context.make_request(
          QStringLiteral("GET"), context.store_path() + QStringLiteral("/web-orders"), options);
      // Stored before the body is read, so a 200 whose body turns out unreadable still counts as
      // an answer and load_failure calls it service, not connection.
      if (response) result.status = response->status;
      if (response && response->status == 200) {
        result.orders = read_list(*response);
      } else {
        // Reached for a status other than 200 and for no response at all, which is written as "?".
        // The body is cut to 200 characters to keep the detail short.
        result.error = true;
        result.error_detail = QStringLiteral("HTTP ") +
                              (response ? QString::number(response->status) : QStringLiteral("?")) +
                              QStringLiteral(" - ") +
                              (response ? response->text().left(200) : QString());
      }
    }
  } catch (const ListError& e) {
    result.error = true;
    result.error_detail = e.text;
  } catch (const net::HttpError& e) {
    // Handled apart from std::exception to keep the kind of fault and the last status, both of
    // which load_failure or the detail text need.
    result.error = true;
    result.status = e.status();  // the last answer when the retries ran out
    result.error_detail = kind_name(e.kind()) + QStringLiteral(": ") + QString::fromUtf8(e.what());
  } catch (const std::exception& e) {
    result.error = true;
    result.error_detail = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
  }
  if (result.error) {
    // Guarantees that a result with error set carries no orders.
    result.orders.clear();
    print_line(
        QStringLiteral("فشل تحميل الطلبيات: ") +
        (result.not_registered ? QString::fromUtf8(kNotRegisteredDetail) : result.error_detail));
  }
  return result;
}

// The order of the tests matters: a missing registration is settled before any status is looked
// at. After that 401, 403 and 404 mean store_unknown, 500 or an unreadable 200 means service, and
// 0 means connection.
LoadFailure load_failure(const OrderList& list) {
  if (!list.error) return LoadFailure::none;
  if (list.not_registered) return LoadFailure::not_registered;
  if (list.status == 401 || list.status == 403 || list.status == 404)
    return LoadFailure::store_unknown;
  // An answer came: the connection is not what failed.
  return list.status != 0 ? LoadFailure::service : LoadFailure::connection;
}

// Callers cannot tell a missing registration from a failed call, since both give nullopt; only the
// failed call is logged. A response that does arrive is returned whatever its status, so each
// caller must check for 200.
std::optional<net::Response> request(const cloud::RequestContext& context, const QString& method,
                                     const QString& path,
                                     const std::optional<json::Value>& json_body) {
  if (!context.has_store_id() || !context.has_api_key()) return std::nullopt;
  try {
    net::RequestOptions options;
    options.headers = context.store_json_headers();
    options.json = json_body;
    options.timeout = 20;
    return context.make_request(method, context.store_path() + path, options);
  } catch (const std::exception& e) {
    print_line(QStringLiteral("فشل طلب ") + method + QLatin1Char(' ') + path +
               QStringLiteral(": ") + QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

// The tail is appended as it stands and must bring its own leading slash. send_delete passes none
// and so addresses the order itself.
QString order_path(const QString& order_number, const QString& tail) {
  return QStringLiteral("/web-orders/") + cloud::path_segment(order_number) + tail;
}

// Two separate results: ok says the service answered 200, wp_pushed what the body reports. A 200
// with a body that is not a JSON object is still ok, with the other fields left at their defaults.
StatusPush read_status_reply(const std::optional<net::Response>& reply) {
  StatusPush push;
  push.ok = reply && reply->status == 200;
  if (!push.ok) return push;
  const QJsonDocument doc = QJsonDocument::fromJson(reply->body);
  if (!doc.isObject()) return push;
  const QJsonObject body = doc.object();
  const QJsonValue pushed = body.value(QLatin1String("wp_pushed"));
  // is_empty_value does not count false or {} as empty, so both are excluded here. Thus true, 1 or
  // a non-empty text count as pushed; null, 0, "", [], false and {} do not.
  push.wp_pushed = !is_empty_value(pushed) && !(pushed.isBool() && !pushed.toBool()) &&
                   !(pushed.isObject() && pushed.toObject().isEmpty());
  push.wp_detail = text_form(body.value(QLatin1String("wp_detail")));
  return push;
}

// Writes "N/A" where there was no reply and, unlike the detail in fetch_orders, keeps the whole
// body.
QString push_failure_detail(const std::optional<net::Response>& reply) {
  return QStringLiteral("HTTP ") +
         (reply ? QString::number(reply->status) : QStringLiteral("N/A")) + QStringLiteral(" - ") +
         (reply ? reply->text() : QString());
}

StatusPush send_status(const cloud::RequestContext& context, const QString& order_number,
                       const QString& status) {
  return read_status_reply(request(context, QStringLiteral("POST"),
                                   order_path(order_number, QStringLiteral("/status")),
                                   json::Value::object({{QStringLiteral("status"), status}})));
}

// One call serves both directions, with held sent as a JSON boolean. False covers every failure
// alike: not registered, no reply, or a status other than 200.
bool send_hold(const cloud::RequestContext& context, const QString& order_number, bool held) {
  const auto reply =
      request(context, QStringLiteral("POST"), order_path(order_number, QStringLiteral("/hold")),
              json::Value::object({{QStringLiteral("held"), held}}));
  return reply && reply->status == 200;
}

bool send_delete(const cloud::RequestContext& context, const QString& order_number) {
  const auto reply = request(context, QStringLiteral("DELETE"), order_path(order_number));
  return reply && reply->status == 200;
}

}  // namespace pos::web_orders
