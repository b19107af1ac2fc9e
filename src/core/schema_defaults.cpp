// Default settings, accounts and customers. Every row is insert-or-ignore, so nothing the shop
// has stored is ever overwritten.

#include <array>
#include <utility>

#include "core/customer_names.h"
#include "core/schema_steps.h"

namespace pos::schema {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 38> kDefaultSettings{{
    {"store_name", "متجر الأمل"},
    {"store_phone", "0555-555-555"},
    {"store_address", "الجزائر العاصمة"},
    {"store_email", ""},
    {"store_tax_no", ""},
    {"commercial_register_no", ""},
    {"statistical_id_no", ""},
    {"bank_account_no", ""},
    {"invoice_footer", "شكراً لزيارتكم"},
    {"currency", "da"},
    {"appearance_mode", "light"},
    {"date_format", "DD/MM/YYYY"},
    {"time_format", "24h"},
    {"decimal_places", "2"},
    // Not a language code: the start-up treats it as "no language chosen yet".
    {"language", "العربية"},
    {"auto_print_invoice", "0"},
    {"printer_name", "XP-80"},
    {"auto_backup", "0"},
    {"backup_interval", "1day"},
    {"backup_path", ""},
    {"store_logo", ""},
    {"paper_size", "80mm"},
    {"print_copies", "1"},
    {"print_logo", "0"},
    {"vat_percentage", "0"},
    {"stamp_duty_percentage", "0"},
    {"zakat_nisab", "2295000"},
    {"debt_notifications_enabled", "1"},
    {"debt_notification_interval", "60"},
    {"field_visibility_special_price", "1"},
    {"field_visibility_wholesale", "1"},
    {"field_visibility_semi_wholesale", "1"},
    {"field_visibility_expiry_date", "1"},
    {"field_visibility_commercial_register", "1"},
    {"field_visibility_tax_id", "1"},
    {"field_visibility_statistical_id", "1"},
    {"locally_disabled_plugins", "[]"},
    {"product_grid_columns", "5"},
}};

struct DefaultAccount {
  const char* username;
  const char* role;
  const char* full_name;
  const char* permissions;
};

// No password is built in: each is set at first use and stored hashed.
constexpr std::array<DefaultAccount, 2> kDefaultAccounts{{
    {"admin", "admin", "المدير العام",
     "pos,products,inventory,customers,suppliers,reports,users,settings,manufacturing"},
    {"mobile", "manager", "مستخدم الهاتف", "pos,products,inventory,customers,suppliers,reports"},
}};

}  // namespace

void insert_default_settings(db::Connection& conn) {
  const QString sql = QStringLiteral("INSERT OR IGNORE INTO settings (key, value) VALUES (?, ?)");
  for (const auto& [key, value] : kDefaultSettings) {
    conn.execute(sql, {QString::fromUtf8(key), QString::fromUtf8(value)});
  }
}

void seed_default_employees(db::Connection& conn) {
  if (conn.fetch_one(QStringLiteral("SELECT 1 FROM employees LIMIT 1"))) return;
  const QString sql = QStringLiteral(
      "INSERT OR IGNORE INTO employees (username, password, role, full_name, permissions) "
      "VALUES (?, NULL, ?, ?, ?)");
  for (const DefaultAccount& a : kDefaultAccounts) {
    conn.execute(sql, {QString::fromUtf8(a.username), QString::fromUtf8(a.role),
                       QString::fromUtf8(a.full_name), QString::fromUtf8(a.permissions)});
  }
}

void seed_default_customers(db::Connection& conn) {
  // Looked for first: an ignored insert would still advance the AUTOINCREMENT counter, so every
  // start would skip customer ids.
  const QString cash = QString::fromUtf8(kCashCustomer);
  const QString online = QString::fromUtf8(kOnlineStoreCustomer);
  // The cash customer buys on the spot only; the online store's customer keeps the column
  // default for credit.
  conn.execute(QStringLiteral("INSERT OR IGNORE INTO customers (name, phone, debt, credit_limit, "
                              "price_type, allow_credit) SELECT ?, ?, ?, ?, ?, ? WHERE NOT EXISTS "
                              "(SELECT 1 FROM customers WHERE name=?)"),
               {cash, QStringLiteral("0000"), 0.0, 0.0, QStringLiteral("تجزئة"), qint64(0), cash});
  conn.execute(QStringLiteral("INSERT OR IGNORE INTO customers (name, phone, debt, credit_limit, "
                              "price_type) SELECT ?, ?, ?, ?, ? WHERE NOT EXISTS "
                              "(SELECT 1 FROM customers WHERE name=?)"),
               {online, QStringLiteral("Online"), 0.0, 0.0, QStringLiteral("خاص"), online});
}

}  // namespace pos::schema
