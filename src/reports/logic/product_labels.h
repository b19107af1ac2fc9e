#pragma once
// Stored product names shown in the interface language, by the first product of each name:
// its English or French name when one was entered, else the name as stored. Built from one read
// of the products, so a report translates each distinct name once, whatever its number of rows.

#include <QHash>
#include <QString>
#include <optional>

#include "core/db.h"

namespace pos::reports {

class ProductLabels {
 public:
  ProductLabels();
  // Reads every product's names.
  explicit ProductLabels(db::Connection& conn);

  // Products in the order the table returns them; later ones of a name change nothing.
  void add(const QString& name, const std::optional<QString>& name_en,
           const std::optional<QString>& name_fr);
  // The shown name; a name no product has stays as stored.
  QString label(const QString& stored_name) const {
    return labels_.value(stored_name, stored_name);
  }

 private:
  bool translate_ = false;
  QHash<QString, QString> labels_;
};

}  // namespace pos::reports
