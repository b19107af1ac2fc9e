/*
 * Turns the stored choices for the two customers tables into columns and text sizes, and back
 * again. The fixed definition lists are the base from which visible columns and grid places are
 * worked out. Hidden columns travel as a set of keys: load_hidden_columns reads it,
 * visible_customer_columns filters the definitions by it, and save_hidden_columns writes it
 * through hidden_columns_text. A text-size step is read by load_font_delta and changed and stored
 * by step_font_delta.
 */
#include "customers/logic/table_settings.h"

#include <cstdio>
#include <exception>

#include "core/db.h"
#include "core/json.h"
#include "core/text.h"

namespace pos::customers {

namespace {

std::vector<ColumnDef> make_defs(std::initializer_list<ColumnDef> defs) { return defs; }

}  // namespace

const std::vector<ColumnDef>& customer_column_defs() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid. The order here also sets the order of the stored hidden keys.
  static const std::vector<ColumnDef> defs = make_defs({
      {"actions", "crm_col_actions", 180},
      {"invoices", "crm_col_invoices", 60},
      {"sales", "crm_col_sales", 100},
      {"new_debt", "crm_col_new_debt", 100},
      {"price_type", "crm_col_price_type", 80},
      {"status", "crm_col_status", 120},
      {"term", "crm_col_term", 80},
      {"debt", "crm_col_debt", 100},
      {"limit", "crm_col_limit", 100},
      {"phone", "crm_col_phone", 120},
      {"name", "crm_col_name", 160},
  });
  return defs;
}

bool always_shown(const QString& key) {
  return key == QLatin1String("actions") || key == QLatin1String("name");
}

const std::vector<ColumnDef>& sales_log_column_defs() {
  static const std::vector<ColumnDef> defs = make_defs({
      {"actions", "crm_sl_col_actions", 160},
      {"user", "suppliers_col_user", 130},
      {"remaining", "crm_sl_col_remaining", 110},
      {"paid", "crm_sl_col_paid", 130},
      {"total", "crm_sl_col_total", 110},
      {"customer", "crm_sl_col_customer", 180},
      {"invoice_no", "crm_sl_col_invoice_no", 100},
      {"datetime", "crm_sl_col_datetime", 160},
  });
  return defs;
}

// With eight columns, definition 0 stands in grid column 7 left to right and in column 0 right to
// left.
int col_pos(int i, int n, bool is_ltr) { return is_ltr ? n - 1 - i : i; }

QStringList left_to_right_keys(const std::vector<ColumnDef>& defs, bool is_ltr) {
  const int n = static_cast<int>(defs.size());
  QStringList keys;
  // The slots must exist first: the next loop writes by position, which left to right runs from
  // the last slot down.
  for (int i = 0; i < n; ++i) keys << QString();
  for (int i = 0; i < n; ++i) keys[col_pos(i, n, is_ltr)] = defs[i].key;
  return keys;
}

QSet<QString> load_hidden_columns() {
  QSet<QString> hidden;
  const QString text = get_setting(QString::fromLatin1(kHiddenColumnsKey), QString());
  if (text.isEmpty()) return hidden;
  const auto value = json::parse(text);
  if (!value) return hidden;
  if (value->is_array()) {
    for (const json::Value& v : value->as_array()) {
      if (v.is_string()) hidden.insert(v.as_string());
    }
  } else if (value->is_object()) {
    // Of an object only the member names count: {"debt": false} still hides "debt".
    for (const auto& [key, v] : value->as_object()) hidden.insert(key);
  }
  return hidden;
}

std::vector<ColumnDef> visible_customer_columns(const QSet<QString>& hidden) {
  std::vector<ColumnDef> out;
  for (const ColumnDef& def : customer_column_defs()) {
    if (always_shown(def.key) || !hidden.contains(def.key)) out.push_back(def);
  }
  return out;
}

std::vector<ColumnDef> visible_customer_columns() {
  return visible_customer_columns(load_hidden_columns());
}

QString hidden_columns_text(const QSet<QString>& hidden) {
  json::Array keys;
  // A QSet has no fixed order, so walking the definitions gives equal choices the same text.
  for (const ColumnDef& def : customer_column_defs()) {
    if (!always_shown(def.key) && hidden.contains(def.key)) keys.emplace_back(def.key);
  }
  return json::dump(json::Value(std::move(keys)));
}

void save_hidden_columns(const QSet<QString>& hidden) {
  set_setting(QString::fromLatin1(kHiddenColumnsKey), hidden_columns_text(hidden));
}

int load_font_delta(const QString& key) {
  const auto value = parse_int(get_setting(key, QStringLiteral("0")));
  // Checked before the cast: a whole number too large for an int counts as 0 and is not cut to
  // some other size.
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return 0;
  return static_cast<int>(*value);
}

// At 6 a step of +1 gives 7 and is held at 6; a stored 40 stepped by -1 gives 39 and comes back to
// 6.
int stepped_font_delta(int current, int step) {
  return std::max(kMinFontDelta, std::min(kMaxFontDelta, current + step));
}

int step_font_delta(const QString& key, int current, int step) {
  const int delta = stepped_font_delta(current, step);
  try {
    set_setting(key, QString::number(delta));
  } catch (const std::exception& e) {
    // The new size stays on screen for this view; the stored one is kept.
    std::fprintf(stderr, "Error saving table text size: %s\n", e.what());
  }
  return delta;
}

}  // namespace pos::customers
