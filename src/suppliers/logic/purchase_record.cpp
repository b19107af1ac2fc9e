#include "suppliers/logic/purchase_record.h"

#include <QStringList>

#include "core/json.h"
#include "core/text.h"

namespace pos::suppliers {

bool PurchaseLine::carries_prices() const {
  return price != 0 || special != 0 || wholesale != 0 || semi != 0;
}

double PurchaseLine::stock_increase() const {
  return qty * static_cast<double>(unit_factor > 0 ? unit_factor : 1);
}

QString purchase_note(std::optional<double> previous_debt, double paid, double new_debt,
                      const QList<PurchaseLine>& lines) {
  QStringList fields = {previous_debt ? number_text(*previous_debt) : QStringLiteral("0"),
                        number_text(paid), number_text(new_debt)};
  for (const PurchaseLine& l : lines) {
    fields << QStringList{l.name, number_text(l.qty), number_text(l.cost), number_text(l.total)}
                  .join(QLatin1Char('#'));
  }
  return fields.join(QLatin1Char('|'));
}

QString purchase_items_json(const QList<PurchaseLine>& lines) {
  json::Array items;
  items.reserve(static_cast<size_t>(lines.size()));
  for (const PurchaseLine& l : lines) {
    items.push_back(json::Value::object({{"barcode", l.barcode},
                                         {"name", l.name},
                                         {"qty", l.qty},
                                         {"cost", l.cost},
                                         {"total", l.total},
                                         {"unit_label", l.unit_label},
                                         {"unit_factor", l.unit_factor},
                                         {"piece_cost", l.piece_cost},
                                         {"price", l.price},
                                         {"special", l.special},
                                         {"wholesale", l.wholesale},
                                         {"semi", l.semi},
                                         {"expiry_date", l.expiry_date}}));
  }
  return json::dump(json::Value(std::move(items)));
}

}  // namespace pos::suppliers
