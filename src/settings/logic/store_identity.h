#pragma once
// The store page's identity fields: their order, their place in the two-column grid, and their
// labels as shown.

#include <QString>
#include <array>

namespace pos::settings {

struct StoreField {
  const char* symbol;
  const char* label_key;    // translation key of the label
  const char* setting_key;  // the key the field shows and stores
};

inline constexpr std::array<StoreField, 8> STORE_FIELDS = {{
    {"🏪", "store_name", "store_name"},
    {"📞", "phone_number", "store_phone"},
    {"✉️", "store_email_label", "store_email"},
    {"📍", "address", "store_address"},
    {"🧾", "inv_rc_label", "commercial_register_no"},
    {"💳", "inv_nif_label", "store_tax_no"},
    {"📊", "inv_nis_label", "statistical_id_no"},
    {"🏦", "inv_cb_label", "bank_account_no"},
}};

struct GridCell {
  int row = 0;
  int column = 0;
};

// Fields go in pairs, one row each; the first of a pair stands at the reading start (column 0
// left to right, column 1 in Arabic).
GridCell store_field_cell(int index, bool is_ltr);

// The text without its trailing ":" and "：" (all of them); colons inside stay.
QString without_trailing_colons(const QString& text);

}  // namespace pos::settings
