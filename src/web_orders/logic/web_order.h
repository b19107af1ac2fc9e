#pragma once
// One order of the online store as the cloud service relays it. The record keeps the JSON object
// it came as (every field may be missing, numbers may come as numeric texts) and reads each field
// through one reader with its default; the page and the sale share the same record, so a status
// or hold change made on it is what the next redraw sees.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

#include "printing/logic/invoice_document.h"

namespace pos::web_orders {

// A field that cannot be read as the order needs it: `kind` names the fault ("InvalidNumber",
// "InvalidItems"), what() says which value.
class WebOrderError : public std::runtime_error {
 public:
  WebOrderError(QString kind, const QString& message);
  const QString& kind() const { return kind_; }
  // "kind: message", as the error card and the error box write it.
  QString text() const;

 private:
  QString kind_;
};

// Missing, null, an empty text, an empty list or the number zero.
bool is_empty_value(const QJsonValue& value);
// The value as text without reformatting: texts unchanged, whole JSON numbers as digits, other
// numbers by number_text; missing and null give the empty text.
QString text_form(const QJsonValue& value);
// The one reader of an order's figures (its quantities, prices and totals): empty values give
// 0, numbers are used as they are, texts are read by figure_of_text (surrounding blanks
// allowed). Throws WebOrderError for anything else ("1,200" included) and for a figure
// checked_figure refuses.
double read_number(const QJsonValue& value);
// A figure of an order, read or worked out (a line's quantity times its price, the sale's
// total): WebOrderError when it is not finite, beyond kMaxAmount or below zero.
double checked_figure(double value);

struct WebOrderItem {
  QJsonObject fields;
  QString name() const;  // text form; empty when missing
  QString sku() const;   // text form, trimmed
  QJsonValue qty() const { return fields.value(QLatin1String("qty")); }
  QJsonValue price() const { return fields.value(QLatin1String("price")); }
  QJsonValue total() const { return fields.value(QLatin1String("total")); }
};

class WebOrder {
 public:
  WebOrder() = default;
  explicit WebOrder(QJsonObject fields) : fields_(std::move(fields)) {}

  const QJsonObject& fields() const { return fields_; }
  QJsonValue value(const char* key) const { return fields_.value(QLatin1String(key)); }

  // Text form; empty when missing. Identifies the order in paths and on its card.
  QString order_number() const;
  QString customer_name() const;
  // The name or kWalkInCustomer when it is empty.
  QString customer_or_walk_in() const;
  QString customer_phone() const;  // empty: no phone row
  QString address() const;
  bool has_table() const;  // table_number present and not null, 0 or empty
  QJsonValue table_number() const { return value("table_number"); }
  QString currency() const;
  QString order_date() const;
  // Text form of wc_status; empty when it counts as empty.
  QString status() const;
  void set_status(const QString& status);
  bool is_held() const;  // local_status is exactly "held"
  // Held: "held"; released: null (never the empty text).
  void set_held(bool held);
  double subtotal() const { return read_number(value("store_subtotal")); }
  double shipping() const { return read_number(value("shipping_total")); }
  // Empty when the field counts as empty; throws WebOrderError for a non-empty field that is not
  // a list of objects.
  std::vector<WebOrderItem> items() const;

 private:
  QJsonObject fields_;
};

// Shown in the list: not held and not completed (raw values, so an order without them is shown).
bool is_visible(const WebOrder& order);

struct StatusLook {
  QString label;  // translated, or the status itself for one outside the table
  QString color;
};
// Exact comparison; with a table number, processing and out-for-delivery take the table wording.
StatusLook status_label_and_color(const QString& status, bool table_order);
struct CardBackground {
  QString light;
  QString dark;
};
CardBackground card_background(const QString& status);
// "pending" -> "processing" -> "out-for-delivery"; none from any other status.
std::optional<QString> next_status(const QString& status);
// The statuses from which a double click moves the order on, so the card shows its hint.
bool shows_cycle_hint(const QString& status);
// Statuses of an order that was never paid or was paid back: a sale of it asks again.
bool is_closed_unpaid(const QString& status);

// "1500.00": two decimals, "." and no thousands separator, as the card's totals show every amount.
QString grand_total_text(double value);

// The order as the receipt preview reads it: the lines as sent, the total with shipping,
// nothing paid. Throws WebOrderError for an item or amount that cannot be read.
printing::InvoiceSale preview_sale(const WebOrder& order);

// The web map search link of an address: percent-encoded UTF-8, only unreserved characters and
// "/" kept.
QString map_link(const QString& address);
// "tel:" and the phone percent-encoded, the characters a telephone link allows kept.
QString tel_link(const QString& phone);

}  // namespace pos::web_orders
