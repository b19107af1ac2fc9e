/*
 * Reads the supplier ledger newest first in pages and turns its rows into what the log and the
 * purchase bill show. The list loaders share one paged reader, which numbers purchases by counting
 * down over the rows it passes, so its filter marks rows instead of removing them. Cell texts come
 * from a loaded row, the paid part of a purchase being cut out of its note. Bill lines come from
 * the stored JSON or else the note, in two readings: a tolerant one for display, and a strict one
 * that gives up the whole purchase at the first bad line.
 */
#include "suppliers/logic/supplier_ledger.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/display_translation.h"
#include "core/format.h"
#include "core/json.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::suppliers {

namespace {

// Either spelling of a kind may be stored. The purchase pair is spelled out again in
// is_purchase_utf8 and in the COUNT of fetch_ledger_page; if the three disagree, the purchase
// numbers drift.
const QString kPurchase = QStringLiteral("purchase");
const QString kPurchaseAr = QStringLiteral("شراء مشتريات");
const QString kPayment = QStringLiteral("payment");
const QString kPaymentAr = QStringLiteral("سداد دين");

// Thrown by the visit to stop reading once a page is full.
struct PageFull {};

// Compares the stored bytes directly, so the page reader can test every row it passes without
// building a QString for it.
bool is_purchase_utf8(std::string_view type) {
  return type == "purchase" || type == "شراء مشتريات";
}

QString text_of(const db::RowCursor& row, int i) {
  const std::string_view v = row.utf8(i);
  return utf8_text(v);
}

// A quantity as it was stored: whole JSON numbers without a point, reals in their shortest
// form with at least one decimal, texts unchanged.
QString qty_text(const json::Value& v) {
  if (v.is_int()) return QString::number(v.as_int());
  if (v.is_double()) return number_text(v.as_double());
  if (v.is_string()) return v.as_string();
  if (v.is_bool()) return v.as_bool() ? QStringLiteral("True") : QStringLiteral("False");
  // Null, arrays and objects have no quantity text and end here.
  return QStringLiteral("-");
}

double number_of(const json::Value* v) {
  if (!v) return 0;
  if (v->is_number()) return v->as_double();
  if (v->is_string()) return parse_number(v->as_string()).value_or(0);
  return 0;
}

// Tolerant reading for display: text that is no JSON array gives no lines, and elements that are
// not objects are skipped, so purchase_lines can still turn to the note.
std::vector<BillLine> lines_from_json(const QString& items_json) {
  std::vector<BillLine> lines;
  if (items_json.trimmed().isEmpty()) return lines;
  const auto parsed = json::parse(items_json);
  if (!parsed || !parsed->is_array()) return lines;
  for (const json::Value& item : parsed->as_array()) {
    if (!item.is_object()) continue;
    BillLine line;
    const json::Value* name = item.find(QStringLiteral("name"));
    line.name =
        name ? (name->is_string() ? name->as_string() : qty_text(*name)) : QStringLiteral("-");
    const json::Value* qty = item.find(QStringLiteral("qty"));
    line.qty = qty ? qty_text(*qty) : QStringLiteral("-");
    const json::Value* cost = item.find(QStringLiteral("cost"));
    // The key's presence decides, not its value: a "cost" holding null or a word gives 0 and
    // "price" is not consulted. The total below works the same way.
    line.cost = number_of(cost ? cost : item.find(QStringLiteral("price")));
    const json::Value* total = item.find(QStringLiteral("total"));
    line.total = number_of(total ? total : item.find(QStringLiteral("line_total")));
    lines.push_back(line);
  }
  return lines;
}

// Product fields start at the fourth "|" field, each as name#qty#cost#total: "a|b|c|Tea#2#5#10"
// gives one line, Tea, with cost 5 and total 10. Fields without "#" are passed over, and parts
// after the fourth are ignored.
std::vector<BillLine> lines_from_note(const QString& note) {
  std::vector<BillLine> lines;
  if (note.isEmpty() || !note.contains(QLatin1Char('|'))) return lines;
  const QStringList fields = note.split(QLatin1Char('|'));
  if (fields.size() < 4) return lines;
  for (qsizetype i = 3; i < fields.size(); ++i) {
    if (!fields[i].contains(QLatin1Char('#'))) continue;
    const QStringList parts = fields[i].split(QLatin1Char('#'));
    if (parts.size() < 4) break;
    const auto qty = parse_number(parts[1]);
    const auto cost = parse_number(parts[2]);
    const auto total = parse_number(parts[3]);
    // Stops at the first bad field but keeps the lines already read, unlike purchase_lines_strict,
    // which drops them all.
    if (!qty || !cost || !total) break;
    lines.push_back({parts[0], number_text(*qty), *cost, *total});
  }
  return lines;
}

}  // namespace

bool is_purchase_type(const QString& type) { return type == kPurchase || type == kPurchaseAr; }
bool is_payment_type(const QString& type) { return type == kPayment || type == kPaymentAr; }

QString transaction_type_label(const QString& type) {
  if (is_purchase_type(type)) return _(QStringLiteral("supplier_type_purchase"));
  if (is_payment_type(type)) return _(QStringLiteral("supplier_type_payment"));
  return type;
}

// Walks the ledger in (date, id) order and keeps the matching rows until the page is full.
// Purchases of every supplier count towards the numbers, so rows outside the filter are still
// visited. With 5 purchases in all, the newest gets 5 and the oldest 1, whichever supplier is
// shown.
LedgerPage fetch_ledger_page(db::Connection& conn, const LedgerQuery& query,
                             const std::optional<LedgerCursor>& after, int limit) {
  LedgerPage page;
  if (limit > 0) page.rows.reserve(static_cast<size_t>(limit));
  qint64 number = 0;
  if (after) {
    // A later page goes on from the cursor's number; counting again would start at the newest
    // purchase.
    number = after->number;
  } else {
    number = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM supplier_transactions WHERE type IN "
                                        "('purchase', 'شراء مشتريات')"))
                 .toLongLong();
  }
  // The filter is selected as column 10 instead of standing in WHERE, because a row that is
  // filtered out must still reach the visit to count its purchase. "1" lets every row through.
  QString match = QStringLiteral("1");
  db::Params params;
  if (query.kind == LedgerQuery::Kind::one_supplier) {
    match = QStringLiteral("supplier_name = ?");
    params << query.text;
  } else if (!query.text.trimmed().isEmpty()) {
    match = QStringLiteral("items_json LIKE ?");
    params << QStringLiteral("%") + query.text.trimmed() + QStringLiteral("%");
  }
  // Dated rows newest first along the date index (a range on it, never a sort), then the
  // undated ones, which sort last.
  const bool undated = after && after->date.isNull();
  QString where = QStringLiteral(" WHERE date IS NOT NULL");
  db::Params range;
  if (after && !undated) {
    where = QStringLiteral(" WHERE date <= ? AND NOT (date = ? AND id >= ?)");
    range << after->date << after->date << after->id;
  }
  const QString columns = QStringLiteral(
                              "SELECT id, date, type, amount, note, balance_after, items_json, "
                              "supplier_name, device_type, created_by_name, ") +
                          match + QStringLiteral(" FROM supplier_transactions");
  const QString sql = columns + where + QStringLiteral(" ORDER BY date DESC, id DESC");
  QString undated_sql = columns + QStringLiteral(" WHERE date IS NULL");
  // Copied before the range values are added, since the undated statement has no date
  // placeholders.
  db::Params undated_params = params;
  if (undated) {
    undated_sql += QStringLiteral(" AND id < ?");
    undated_params << after->id;
  }
  undated_sql += QStringLiteral(" ORDER BY id DESC");
  // The filter's placeholder stands in the SELECT list, ahead of those in WHERE, so its value has
  // to come first.
  params << range;
  bool full = false;
  // Few type words, suppliers, devices and users recur down the ledger: decoded once each.
  db::RepeatedTexts types;
  db::RepeatedTexts suppliers;
  db::RepeatedTexts devices;
  db::RepeatedTexts users;
  QString last_date;
  qint64 last_id = 0;
  const auto visit = [&](const db::RowCursor& r) {
    // Throwing is how the visit ends the reading early. It comes before last_id, last_date and
    // number are touched, so the cursor still describes the last row of the page.
    if (full) throw PageFull{};
    const bool purchase = is_purchase_utf8(r.utf8(2));
    last_id = r.integer(0);
    last_date = r.is_null(1) ? QString() : text_of(r, 1);
    // Only matching rows are decoded and kept; the position and the purchase count move on for the
    // others too.
    if (r.integer(10) != 0) {
      LedgerDisplayRow row;
      row.row = {last_id,       last_date, types.text(r, 2), r.real(3),
                 text_of(r, 4), r.real(5), text_of(r, 6)};
      if (purchase) row.purchase_number = number;
      row.supplier_name = suppliers.text(r, 7);
      row.device_type = devices.text(r, 8);
      row.created_by_name = users.text(r, 9);
      page.rows.push_back(std::move(row));
    }
    // Counted down after the row took its number and whether or not the row matched, so the number
    // always belongs to the next older purchase.
    if (purchase) --number;
    // Only marks the page as full; the next row, from either statement, triggers the stop. With a
    // limit of 0 this never happens and the ledger is read to its end.
    if (limit > 0 && static_cast<int>(page.rows.size()) >= limit) full = true;
  };
  try {
    // A cursor without a date means the dated rows are all behind it, so only the undated
    // statement runs.
    if (!undated) conn.each_row(sql, params, visit);
    conn.each_row(undated_sql, undated_params, visit);
  } catch (const PageFull&) {
    // Stopped on the row after a full page; that row was not read.
  }
  // A page filled by the very last row gets a cursor too; the call after it then returns no rows
  // and no cursor.
  if (full) page.next = LedgerCursor{last_date, last_id, number};
  return page;
}

std::vector<LedgerDisplayRow> supplier_history(db::Connection& conn, const QString& name) {
  return fetch_ledger_page(conn, {LedgerQuery::Kind::one_supplier, name}, std::nullopt, 0).rows;
}

std::vector<LedgerDisplayRow> all_suppliers_log(db::Connection& conn, const QString& product_text) {
  return fetch_ledger_page(conn, {LedgerQuery::Kind::all_suppliers, product_text}, std::nullopt, 0)
      .rows;
}

// Takes the text between the first and second "|", or up to the end when there is no second:
// "x|250|y" and "x|250" both give 250.
std::optional<double> note_paid(const QString& note) {
  // Read in place: every purchase row of the log asks, and a split would copy every field.
  const qsizetype first = note.indexOf(QLatin1Char('|'));
  if (first < 0) return std::nullopt;
  const qsizetype second = note.indexOf(QLatin1Char('|'), first + 1);
  const qsizetype end = second < 0 ? note.size() : second;
  return parse_number(note.mid(first + 1, end - first - 1));
}

LedgerLabels ledger_labels() {
  return {_(QStringLiteral("supplier_type_purchase")), _(QStringLiteral("supplier_type_payment")),
          _(QStringLiteral("suppliers_device_phone")),
          _(QStringLiteral("suppliers_device_computer"))};
}

LedgerCells ledger_cells(const LedgerDisplayRow& shown) {
  return ledger_cells(shown, ledger_labels());
}

// Starts from "-" and fills in what the row's kind provides. A purchase of 500 with 200 paid shows
// both amounts; with 0 paid its payment cell stays "-". A row of another kind shows its stored
// type word and the balance only.
LedgerCells ledger_cells(const LedgerDisplayRow& shown, const LedgerLabels& labels) {
  const LedgerRow& row = shown.row;
  LedgerCells cells;
  cells.purchase_value = QStringLiteral("-");
  cells.payment = QStringLiteral("-");
  if (is_purchase_type(row.type)) {
    cells.purchase_value = format_amount(row.amount);
    const auto paid = note_paid(row.note);
    if (paid && *paid > 0) cells.payment = format_amount(*paid);
    cells.type_label = labels.purchase;
  } else if (is_payment_type(row.type)) {
    cells.payment = format_amount(row.amount);
    cells.type_label = labels.payment;
  } else {
    cells.type_label = row.type;
  }
  cells.remaining = format_amount(row.balance_after);
  QString device = QStringLiteral("-");
  if (shown.device_type == QLatin1String("phone")) {
    device = labels.phone;
  } else if (shown.device_type == QLatin1String("computer")) {
    device = labels.computer;
  }
  cells.user = device;
  // The author is shown only beside a known device word; without one the cell is just "-".
  if (device != QLatin1String("-") && !shown.created_by_name.isEmpty()) {
    cells.user = device + QStringLiteral("\n(") + translate_employee_name(shown.created_by_name) +
                 QLatin1Char(')');
  }
  return cells;
}

int parse_font_delta(const QString& stored) {
  const auto v = parse_int(stored);
  // This wide limit makes the narrowing cast fit. The range kMinFontDelta to kMaxFontDelta is
  // applied in step_font_delta.
  if (!v || *v < -1000 || *v > 1000) return 0;
  return static_cast<int>(*v);
}

int step_font_delta(int current, int step) {
  return std::max(kMinFontDelta, std::min(kMaxFontDelta, current + step));
}

// Gives 41 at the smallest step of -3, 50 at 0 and 68 at the largest step of 6.
int log_row_height(int delta) { return 50 + 3 * delta; }

std::vector<BillLine> purchase_lines(const LedgerRow& row) {
  if (!is_purchase_type(row.type)) return {};
  std::vector<BillLine> lines = lines_from_json(row.items_json);
  // Reached for empty or unreadable JSON as well as for an array that yields no line.
  if (lines.empty()) lines = lines_from_note(row.note);
  return lines;
}

double bill_paid_amount(const LedgerRow& row) {
  if (!is_purchase_type(row.type)) return row.amount;
  if (row.note.isEmpty() || !row.note.contains(QLatin1Char('|'))) return 0;
  return note_paid(row.note).value_or(0);
}

namespace {

// A stored number for the corrections: JSON numbers and number texts; missing, null and empty
// text give `missing`; anything else (a word, a bool, infinity) none.
std::optional<double> strict_number(const json::Value* v, double missing) {
  if (!v || v->is_null()) return missing;
  std::optional<double> n;
  if (v->is_number()) {
    n = v->as_double();
  } else if (v->is_string()) {
    if (v->as_string().trimmed().isEmpty()) return missing;
    n = parse_number(v->as_string());
  }
  if (!n || !std::isfinite(*n)) return std::nullopt;
  return n;
}

QString stored_text(const json::Value* v) {
  if (!v || v->is_null()) return {};
  if (v->is_string()) return v->as_string();
  return qty_text(*v);
}

QString line_label(const QString& name, size_t index) {
  return name.isEmpty() ? QStringLiteral("#") + QString::number(index + 1) : name;
}

// The first key of `keys` the object holds.
QString present_key(const json::Object& object, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    const QString key = QString::fromLatin1(k);
    if (object.find(key)) return key;
  }
  return {};
}

// Fills `out` from one stored object and returns false when the quantity, cost, total or unit
// factor cannot be used. `unreadable` is set before the checks so a failure can name the line; it
// has no meaning on success.
bool strict_line_from_json(const json::Object& object, size_t index, StoredPurchaseLine& out,
                           QString& unreadable) {
  PurchaseLine& line = out.line;
  line.name = stored_text(object.find(QStringLiteral("name")));
  unreadable = line_label(line.name, index);
  line.barcode = stored_text(object.find(QStringLiteral("barcode"))).trimmed();
  const auto qty = strict_number(object.find(QStringLiteral("qty")), 0);
  out.cost_key = present_key(object, {"cost", "price"});
  const auto cost = out.cost_key.isEmpty() ? std::optional<double>(0)
                                           : strict_number(object.find(out.cost_key), 0);
  out.total_key = present_key(object, {"total", "line_total"});
  const auto total = out.total_key.isEmpty() ? std::optional<double>(0)
                                             : strict_number(object.find(out.total_key), 0);
  const auto factor = strict_number(object.find(QStringLiteral("unit_factor")), 1);
  if (!qty || !cost || !total || !factor) return false;
  // A factor of 0 (never written by the purchase form) counts as one piece per unit.
  if (*factor < 0 || *factor != std::floor(*factor) || *factor > 1e9) return false;
  line.qty = *qty;
  line.cost = *cost;
  // A missing or zero total is worked out: quantity 3 at cost 4 gives 12.
  line.total = *total != 0 ? *total : *qty * *cost;
  line.unit_factor = *factor == 0 ? 1 : static_cast<qint64>(*factor);
  line.unit_label = stored_text(object.find(QStringLiteral("unit_label")));
  // These values do not decide whether the line is readable; a bad one becomes 0 instead of
  // failing the purchase.
  const auto lenient = [&](const char* key) {
    return strict_number(object.find(QString::fromLatin1(key)), 0).value_or(0);
  };
  line.piece_cost = lenient("piece_cost");
  // When "price" stood in for the cost, it is not also taken as the line's price.
  if (out.cost_key == QLatin1String("cost")) line.price = lenient("price");
  line.special = lenient("special");
  line.wholesale = lenient("wholesale");
  line.semi = lenient("semi");
  line.expiry_date = stored_text(object.find(QStringLiteral("expiry_date")));
  // Keeps the whole object, including keys that have no typed field here.
  out.stored = object;
  return true;
}

}  // namespace

// Returns either the lines or `unreadable`, never both: each failure clears what was read so far.
// An empty note with no JSON gives neither. The row's type is not checked here.
StrictPurchaseLines purchase_lines_strict(const LedgerRow& row) {
  StrictPurchaseLines result;
  if (!row.items_json.trimmed().isEmpty()) {
    const auto parsed = json::parse(row.items_json);
    // Malformed JSON is refused here and does not fall back to the note, as it does in
    // purchase_lines.
    if (!parsed || !parsed->is_array()) {
      result.unreadable = line_label({}, 0);
      return result;
    }
    const json::Array& items = parsed->as_array();
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i].is_object()) {
        result.unreadable = line_label({}, i);
        result.lines.clear();
        return result;
      }
      StoredPurchaseLine line;
      QString label;
      if (!strict_line_from_json(items[i].as_object(), i, line, label)) {
        result.unreadable = label;
        result.lines.clear();
        return result;
      }
      result.lines.push_back(std::move(line));
    }
    // An empty array falls through to the note, as the bill window reads it.
    if (!result.lines.empty()) return result;
  }
  const QStringList fields = row.note.split(QLatin1Char('|'));
  for (qsizetype i = 3; i < fields.size(); ++i) {
    if (!fields[i].contains(QLatin1Char('#'))) continue;
    const QStringList parts = fields[i].split(QLatin1Char('#'));
    double values[3] = {0, 0, 0};
    // Exactly four parts are required, where the display reading accepts more. The first value
    // that is not a finite number ends the loop below.
    bool readable = parts.size() == 4;
    for (int k = 0; readable && k < 3; ++k) {
      const auto v = parse_number(parts[k + 1]);
      readable = v && std::isfinite(*v);
      if (readable) values[k] = *v;
    }
    if (!readable) {
      // split() returns at least one part, so parts[0] exists. A nameless field is numbered by the
      // lines read before it: after two good ones it is "#3".
      result.unreadable = line_label(parts[0], result.lines.size());
      result.lines.clear();
      return result;
    }
    // `stored` and the two key names stay empty, which tells a line read from the note from one
    // read from JSON.
    StoredPurchaseLine line;
    line.line.name = parts[0];
    line.line.qty = values[0];
    line.line.cost = values[1];
    line.line.total = values[2];
    result.lines.push_back(std::move(line));
  }
  return result;
}

}  // namespace pos::suppliers
