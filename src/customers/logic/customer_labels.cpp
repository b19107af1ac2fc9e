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

QString price_type_label(const QString& stored) {
  const QString word = stored.isEmpty() ? QString::fromUtf8(kPriceTypes[0].stored) : stored;
  // Only the matching word is translated: this runs once per listed customer.
  for (const auto& p : kPriceTypes) {
    if (word == QString::fromUtf8(p.stored)) return _(QString::fromLatin1(p.key));
  }
  return word;
}

PriceTypeChoices price_type_choices(const QString& stored) {
  PriceTypeChoices out;
  out.chosen = stored.isEmpty() ? QString::fromUtf8(kPriceTypes[0].stored) : stored;
  bool offered = false;
  for (const auto& p : kPriceTypes) {
    const QString word = QString::fromUtf8(p.stored);
    out.choices.push_back({word, _(QString::fromLatin1(p.key))});
    offered = offered || word == out.chosen;
  }
  if (!offered) out.choices.push_back({out.chosen, out.chosen});
  return out;
}

QStringList debt_status_keys() { return {QString::fromUtf8(kAlive), QString::fromUtf8(kDead)}; }

namespace {

// The text key of a stored debt status, by the rules of debt_status_label.
QString debt_status_text_key(const QString& stored) {
  for (const auto& s : kDebtStatuses) {
    if (stored == QString::fromUtf8(s.stored)) return QString::fromLatin1(s.key);
  }
  if (!stored.isEmpty() && stored.contains(QString::fromUtf8("ميت"))) {
    return QStringLiteral("crm_debt_dead");
  }
  return QStringLiteral("crm_debt_alive");
}

}  // namespace

QString debt_status_label(const QString& stored) { return _(debt_status_text_key(stored)); }

QString debt_status_key(const QString& stored) {
  return QString::fromUtf8(debt_status_text_key(stored) == QLatin1String("crm_debt_dead") ? kDead
                                                                                          : kAlive);
}

std::vector<Choice> debt_status_choices() {
  return {{QString::fromUtf8(kAlive), _(QStringLiteral("crm_debt_alive"))},
          {QString::fromUtf8(kDead), _(QStringLiteral("crm_debt_dead"))}};
}

}  // namespace pos::customers
