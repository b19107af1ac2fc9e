#pragma once
// The per-computer choices of the two tables of the customers screen: the columns of each, the
// hidden columns of the customers list and each table's text-size step, kept in `settings`.

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace pos::customers {

inline constexpr const char* kHiddenColumnsKey = "customers_hidden_columns";
inline constexpr const char* kCustomersFontDeltaKey = "customers_table_font_delta";
inline constexpr const char* kSalesLogFontDeltaKey = "crm_sales_log_font_delta";

// The text-size step never leaves this range through the buttons.
inline constexpr int kMinFontDelta = -3;
inline constexpr int kMaxFontDelta = 6;

// One column: its key, the key of its heading text and its share of the row's width.
struct ColumnDef {
  QString key;
  QString heading_key;
  int weight = 0;
};

// The customers list's eleven columns, from the end edge ("actions") to the start edge
// ("name").
const std::vector<ColumnDef>& customer_column_defs();
// "actions" and "name" are shown whatever is stored.
bool always_shown(const QString& key);
// The sales log's eight columns, from "actions" at the end edge to the date at the start edge.
const std::vector<ColumnDef>& sales_log_column_defs();

// Grid column of the i-th of n definitions: mirrored so the first definition stands at the end
// edge (n - 1 - i left to right; i right to left).
int col_pos(int i, int n, bool is_ltr);
// The keys of `defs` in the order they stand from left to right.
QStringList left_to_right_keys(const std::vector<ColumnDef>& defs, bool is_ltr);

// The stored hidden keys; an unreadable value hides nothing.
QSet<QString> load_hidden_columns();
// The definitions shown, in definition order.
std::vector<ColumnDef> visible_customer_columns(const QSet<QString>& hidden);
std::vector<ColumnDef> visible_customer_columns();
// The stored text: hidden keys as a JSON array in definition order, without "actions" and
// "name" and without keys that are no column.
QString hidden_columns_text(const QSet<QString>& hidden);
// Stores the choice; a failed write throws db::DbError.
void save_hidden_columns(const QSet<QString>& hidden);

// The stored step of a table (key: one of the two above); missing or not a whole number: 0.
// Not clamped: only a step brings it back into range.
int load_font_delta(const QString& key);
// The delta after one press of "A-" (-1) or "A+" (+1).
int stepped_font_delta(int current, int step);
// Steps and stores; returns the new delta. A failed write leaves the stored value as it was and
// still returns the new delta, which stays in effect on screen.
int step_font_delta(const QString& key, int current, int step);

}  // namespace pos::customers
