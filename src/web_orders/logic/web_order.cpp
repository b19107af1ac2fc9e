/*
 * Turns an order's loosely typed JSON into texts, figures and items, and into what the card and
 * the receipt preview show. Texts go through text_form, which does not throw; figures go through
 * read_number and then checked_figure, which throw WebOrderError, as items() does for a malformed
 * list. Nothing is cached: each getter reads the JSON object again, so a value put in by
 * set_status or set_held shows at the next call. The status functions work on the plain status
 * text and compare it exactly, case included.
 */
#include "web_orders/logic/web_order.h"

#include <QJsonArray>
#include <QUrl>
#include <QVariant>

#include "core/customer_names.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::web_orders {

namespace {

// Any host serves: the path and the two query keys are what map sites read.
constexpr const char* kMapHost = "https://www.google.com";
// Besides the unreserved characters: the visual separators and parameter marks of a
// telephone link.
constexpr const char* kTelKept = "+()*;=";

// A missing key reads as Undefined, which text_form turns into the empty text, so callers need no
// check of their own.
QString field_text(const QJsonObject& fields, const char* key) {
  return text_form(fields.value(QLatin1String(key)));
}

}  // namespace

// The message is stored as UTF-8, and text() must decode it as UTF-8 again, or a quoted value with
// non-Latin letters would come out garbled.
WebOrderError::WebOrderError(QString kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(std::move(kind)) {}

QString WebOrderError::text() const {
  return kind_ + QStringLiteral(": ") + QString::fromUtf8(what());
}

// Booleans and objects are never empty here, not even false or {}; read_status_reply tests for
// those two itself. The text "0" is not empty either, while the number 0 is.
bool is_empty_value(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
      return true;
    case QJsonValue::String:
      return value.toString().isEmpty();
    case QJsonValue::Array:
      return value.toArray().isEmpty();
    case QJsonValue::Double:
      return value.toDouble() == 0;
    default:
      return false;
  }
}

// Lists and objects also give the empty text, so a field of the wrong type looks the same as a
// missing one.
QString text_form(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Double: {
      // Qt keeps a number written without a point as an integer.
      const QVariant v = value.toVariant();
      // Whole numbers are written from the 64-bit integer and skip number_text, so an order number
      // sent as 1234567 keeps just its digits.
      if (v.typeId() == QMetaType::LongLong) return QString::number(v.toLongLong());
      return number_text(value.toDouble());
    }
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
      return QString();
  }
}

double read_number(const QJsonValue& value) {
  // Must come first: null, a missing field and "" would otherwise reach the throws below. A
  // boolean is not empty and is neither number nor text, so even false ends in "not a number".
  if (is_empty_value(value)) return 0;
  std::optional<double> n;
  if (value.isDouble()) n = value.toDouble();
  if (value.isString()) {
    n = figure_of_text(value.toString());
    if (!n)
      throw WebOrderError(QStringLiteral("InvalidNumber"),
                          QStringLiteral("not a number: '") + value.toString() + QLatin1Char('\''));
  }
  if (!n) throw WebOrderError(QStringLiteral("InvalidNumber"), QStringLiteral("not a number"));
  // Numbers and texts meet here, so an infinite or negative figure is refused whichever way it was
  // sent.
  return checked_figure(*n);
}

double checked_figure(double value) {
  switch (figure_fault(value, false)) {
    case FigureFault::out_of_range:
      throw WebOrderError(
          QStringLiteral("InvalidNumber"),
          QStringLiteral("beyond any amount the program takes: ") + number_text(value));
    case FigureFault::negative:
      throw WebOrderError(QStringLiteral("InvalidNumber"),
                          QStringLiteral("below zero: ") + number_text(value));
    case FigureFault::none:
      break;
  }
  // Adding 0.0 turns a negative zero into plain zero, which would otherwise print as "-0.00";
  // other values stay as they are.
  return value + 0.0;
}

QString WebOrderItem::name() const { return field_text(fields, "name"); }
QString WebOrderItem::sku() const { return field_text(fields, "sku").trimmed(); }

QString WebOrder::order_number() const { return field_text(fields_, "order_number"); }
QString WebOrder::customer_name() const { return field_text(fields_, "customer_name"); }
QString WebOrder::customer_or_walk_in() const {
  const QString name = customer_name();
  return name.isEmpty() ? QString::fromUtf8(kWalkInCustomer) : name;
}
QString WebOrder::customer_phone() const { return field_text(fields_, "customer_phone"); }
QString WebOrder::address() const { return field_text(fields_, "address"); }
bool WebOrder::has_table() const { return !is_empty_value(table_number()); }
QString WebOrder::currency() const { return field_text(fields_, "currency"); }
QString WebOrder::order_date() const { return field_text(fields_, "order_date"); }

QString WebOrder::status() const {
  const QJsonValue v = value("wc_status");
  return is_empty_value(v) ? QString() : text_form(v);
}

// Changes this record only; telling the service is the separate job of send_status.
void WebOrder::set_status(const QString& status) {
  fields_.insert(QStringLiteral("wc_status"), status);
}

bool WebOrder::is_held() const {
  return value("local_status") == QJsonValue(QStringLiteral("held"));
}

// The key stays in the object with a null value, which is_held does not match.
void WebOrder::set_held(bool held) {
  fields_.insert(QStringLiteral("local_status"),
                 held ? QJsonValue(QStringLiteral("held")) : QJsonValue(QJsonValue::Null));
}

// All or nothing: one element that is not an object makes the whole call throw. The items are
// copies, so changing one leaves the order as it was.
std::vector<WebOrderItem> WebOrder::items() const {
  const QJsonValue v = value("items");
  std::vector<WebOrderItem> out;
  if (is_empty_value(v)) return out;
  if (!v.isArray())
    throw WebOrderError(QStringLiteral("InvalidItems"), QStringLiteral("items is not a list"));
  for (const QJsonValue& item : v.toArray()) {
    if (!item.isObject())
      throw WebOrderError(QStringLiteral("InvalidItems"),
                          QStringLiteral("an item is not an object"));
    out.push_back({item.toObject()});
  }
  return out;
}

bool is_visible(const WebOrder& order) {
  // A missing wc_status is Undefined and differs from the text "completed", so the order stays in
  // the list.
  return !order.is_held() && order.value("wc_status") != QJsonValue(QStringLiteral("completed"));
}

// The table holds translation keys, not texts, and the label is looked up at each call. A null
// table_key means no special wording: with a table, "processing" takes
// web_orders_status_table_processing, while "pending" keeps its usual key.
StatusLook status_label_and_color(const QString& status, bool table_order) {
  struct Row {
    const char* status;
    const char* key;
    const char* table_key;
    const char* color;
  };
  static constexpr Row kRows[] = {
      {"pending", "web_orders_status_pending", nullptr, "#95a5a6"},
      {"processing", "web_orders_status_processing", "web_orders_status_table_processing",
       "#f39c12"},
      {"out-for-delivery", "web_orders_status_out_for_delivery", "web_orders_status_table_ready",
       "#3498db"},
      {"on-hold", "web_orders_status_on_hold", nullptr, "#f39c12"},
      {"completed", "web_orders_status_completed", nullptr, "#2ecc71"},
      {"cancelled", "web_orders_status_cancelled", nullptr, "#e74c3c"},
      {"refunded", "web_orders_status_refunded", nullptr, "#e74c3c"},
      {"failed", "web_orders_status_failed", nullptr, "#e74c3c"},
  };
  for (const Row& row : kRows) {
    if (status != QLatin1String(row.status)) continue;
    const char* key = table_order && row.table_key ? row.table_key : row.key;
    return {_(QString::fromLatin1(key)), QString::fromLatin1(row.color)};
  }
  // An unknown status is shown untranslated, in the same grey as "pending".
  return {status, QStringLiteral("#95a5a6")};
}

// Statuses without a tint of their own, among them "pending", "on-hold" and "cancelled", share the
// plain white or dark grey card.
CardBackground card_background(const QString& status) {
  if (status == QLatin1String("processing"))
    return {QStringLiteral("#fdf0dd"), QStringLiteral("#3a2f1a")};
  if (status == QLatin1String("out-for-delivery"))
    return {QStringLiteral("#dbeeff"), QStringLiteral("#1a2b3a")};
  if (status == QLatin1String("completed"))
    return {QStringLiteral("#e3f8e9"), QStringLiteral("#1a3a24")};
  return {QStringLiteral("#ffffff"), QStringLiteral("#2b2b2b")};
}

// The chain stops at "out-for-delivery", so "completed" is never reached through here.
// shows_cycle_hint asks this function, so a step added here gains its hint as well.
std::optional<QString> next_status(const QString& status) {
  if (status == QLatin1String("pending")) return QStringLiteral("processing");
  if (status == QLatin1String("processing")) return QStringLiteral("out-for-delivery");
  return std::nullopt;
}

bool shows_cycle_hint(const QString& status) { return next_status(status).has_value(); }

bool is_closed_unpaid(const QString& status) {
  return status == QLatin1String("cancelled") || status == QLatin1String("refunded") ||
         status == QLatin1String("failed");
}

QString grand_total_text(double value) { return QString::number(value, 'f', 2); }

// Line totals are taken as sent, not worked out from quantity and price, and the grand total comes
// from the order's own fields: a subtotal of 100 and shipping of 5 give 105. One unreadable figure
// throws and no partial sale is returned.
printing::InvoiceSale preview_sale(const WebOrder& order) {
  printing::InvoiceSale sale;
  sale.id = order.order_number();
  sale.date = order.order_date();
  sale.customer.name = order.customer_or_walk_in();
  for (const WebOrderItem& item : order.items()) {
    sale.lines.push_back({item.name(), read_number(item.qty()), read_number(item.price()),
                          read_number(item.total()), QString()});
  }
  sale.totals = {order.subtotal() + order.shipping(), 0, 0, 0};
  return sale;
}

// Encoding keeps the address inside the query value, where a raw "&" or "#" would end it: "12/3
// A&B" becomes "12/3%20A%26B".
QString map_link(const QString& address) {
  return QString::fromLatin1(kMapHost) + QStringLiteral("/maps/search/?api=1&query=") +
         QString::fromLatin1(QUrl::toPercentEncoding(address, "/"));
}

// A leading "+" stays as it is, while a blank becomes %20 and "#" becomes %23, so "+12 34" gives
// "tel:+12%2034".
QString tel_link(const QString& phone) {
  return QStringLiteral("tel:") + QString::fromLatin1(QUrl::toPercentEncoding(phone, kTelKept));
}

}  // namespace pos::web_orders
