#include "customers/logic/customer_labels.h"

#include "core/translator.h"

namespace pos::customers {

namespace {

struct StoredWord {
  const char* stored;
  const char* key;
};

constexpr StoredWord kPriceTypes[] = {
    {"تجزئة", "inv_price_retail_placeholder"},
    {"خاص", "inv_price_special_placeholder"},
    {"جملة", "inv_price_wholesale_placeholder"},
    {"نصف جملة", "inv_price_semi_placeholder"},
};

constexpr const char* kAlive = "دين حي";
constexpr const char* kDead = "دين ميت";

// Older rows hold the two words in the other order; both read as the same status.
constexpr StoredWord kDebtStatuses[] = {
    {"دين حي", "crm_debt_alive"},
    {"حي دين", "crm_debt_alive"},
    {"دين ميت", "crm_debt_dead"},
    {"ميت دين", "crm_debt_dead"},
};

}  // namespace

QStringList price_type_keys() {
  QStringList keys;
  for (const auto& p : kPriceTypes) keys << QString::fromUtf8(p.stored);
  return keys;
}

std::vector<std::pair<QString, QString>> price_type_labels() {
  std::vector<std::pair<QString, QString>> out;
  for (const auto& p : kPriceTypes) {
    out.emplace_back(QString::fromUtf8(p.stored), _(QString::fromLatin1(p.key)));
  }
  return out;
}

QString price_type_label(const QString& stored) {
  const QString word = stored.isEmpty() ? QString::fromUtf8(kPriceTypes[0].stored) : stored;
  // Only the matching word is translated: this runs once per listed customer.
  for (const auto& p : kPriceTypes) {
    if (word == QString::fromUtf8(p.stored)) return _(QString::fromLatin1(p.key));
  }
  return word;
}

QString price_type_reverse(const QString& display) {
  for (const auto& [key, label] : price_type_labels()) {
    if (label == display) return key;
  }
  return display;
}

QStringList debt_status_keys() { return {QString::fromUtf8(kAlive), QString::fromUtf8(kDead)}; }

std::vector<std::pair<QString, QString>> debt_status_labels() {
  std::vector<std::pair<QString, QString>> out;
  for (const auto& s : kDebtStatuses) {
    out.emplace_back(QString::fromUtf8(s.stored), _(QString::fromLatin1(s.key)));
  }
  return out;
}

QString debt_status_label(const QString& stored) {
  for (const auto& s : kDebtStatuses) {
    if (stored == QString::fromUtf8(s.stored)) return _(QString::fromLatin1(s.key));
  }
  if (!stored.isEmpty() && stored.contains(QString::fromUtf8("ميت"))) {
    return _(QStringLiteral("crm_debt_dead"));
  }
  return _(QStringLiteral("crm_debt_alive"));
}

QString debt_status_reverse(const QString& display) {
  if (display == _(QStringLiteral("crm_debt_alive"))) return QString::fromUtf8(kAlive);
  if (display == _(QStringLiteral("crm_debt_dead"))) return QString::fromUtf8(kDead);
  return display;
}

}  // namespace pos::customers
