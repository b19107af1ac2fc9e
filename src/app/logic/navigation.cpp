#include "app/logic/navigation.h"

#include <algorithm>
#include <cmath>

namespace pos::app {

const std::vector<NavEntry>& navigation_table() {
  static const std::vector<NavEntry> table = {
      {"sales", "sales", "pos"},
      {"products", "products", "products"},
      {"inventory", "achats", "inventory"},
      {"customers", "clients", "customers"},
      {"suppliers", "fournisseurs", "suppliers"},
      {"web_orders_nav", "rapports", "web_orders"},
      {"expenses", "depenses", "pos"},
      {"manufacturing", "manufacturing", "manufacturing"},
      {"reports", "rapports", "reports"},
      {"activity_log_nav", "journal", "settings"},
      {"users", "utilisateurs", "users"},
      {"settings", "parametres", "settings"},
  };
  return table;
}

const QStringList& nav_icon_names() {
  static const QStringList names = {"sales",        "products",     "achats",        "clients",
                                    "fournisseurs", "depenses",     "manufacturing", "rapports",
                                    "journal",      "utilisateurs", "parametres",    "logout"};
  return names;
}

const NavEntry* find_nav_entry(const QString& label_key) {
  for (const auto& entry : navigation_table()) {
    if (entry.label_key == label_key) return &entry;
  }
  return nullptr;
}

std::vector<NavEntry> visible_entries(const UserData& user, bool web_orders_enabled) {
  std::vector<NavEntry> result;
  for (const auto& entry : navigation_table()) {
    if (!user.is_admin() && !user.has_permission(entry.permission)) continue;
    if (!web_orders_enabled && entry.label_key == QLatin1String("web_orders_nav")) continue;
    result.push_back(entry);
  }
  return result;
}

bool may_open(const UserData& user, const QString& label_key, bool web_orders_enabled) {
  for (const auto& entry : visible_entries(user, web_orders_enabled)) {
    if (entry.label_key == label_key) return true;
  }
  return false;
}

ButtonSizing button_sizing(int available_height, int entry_count) {
  ButtonSizing s;
  const int usable = std::max(available_height - 280, 220);
  // Floor division, as the heights are whole pixels.
  const int per_entry =
      static_cast<int>(std::floor(static_cast<double>(usable) / std::max(entry_count, 1)));
  s.btn_height = std::max(28, std::min(50, per_entry - 4));
  s.btn_pady = s.btn_height < 40 ? 1 : 2;
  s.btn_font_size = s.btn_height < 38 ? 14 : (s.btn_height < 45 ? 16 : 18);
  return s;
}

int compute_sidebar_width(std::optional<int> content_width, int window_width) {
  const int content = content_width.value_or(170);
  const int cap = static_cast<int>(std::floor(window_width * 0.14));
  return std::max(100, std::min(content, cap));
}

QString resource_usage_text(double cpu_percent, double memory_percent) {
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  const auto whole = [](double v) {
    return QString::number(static_cast<long long>(std::nearbyint(v)));
  };
  return QStringLiteral("CPU ") + whole(cpu_percent) + QStringLiteral("%  |  RAM ") +
         whole(memory_percent) + QStringLiteral("%");
}

}  // namespace pos::app
