#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace pos::printing {

// The payment-method key of a stored payment label: "cash", "card" or "credit"; nullopt for a
// label that names no known method (nothing is printed for it then).
std::optional<QString> payment_method_key(const QVariant& stored_label);

// The labels that count as cash, whatever the interface language was when the sale was stored.
inline constexpr const char* CASH_PAYMENT_VALUES[] = {"نقد", "نقدي", "Cash", "cash", "Espèces"};

}  // namespace pos::printing
