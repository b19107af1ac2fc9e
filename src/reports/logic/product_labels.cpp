/*
 * Fills a map from stored to shown product names, so that labelling a row is one hash look-up. The
 * interface language is read once, at construction, and a later change of language does not reach
 * the object. When names need no translation the map stays empty and each label is the stored
 * name.
 */
#include "reports/logic/product_labels.h"

#include "core/product_names.h"
#include "core/translator.h"

namespace pos::reports {

ProductLabels::ProductLabels() {
  const QString lang = translator().current_language();
  translate_ = lang == QLatin1String("en") || lang == QLatin1String("fr");
}

ProductLabels::ProductLabels(db::Connection& conn) : ProductLabels() {
  // In Arabic every name shows as stored: nothing to read.
  if (!translate_) return;
  for (const db::Row& p :
       conn.execute(QStringLiteral("SELECT name, name_en, name_fr FROM products"))) {
    add(p.text(0), p.is_null(1) ? std::nullopt : std::optional<QString>(p.text(1)),
        p.is_null(2) ? std::nullopt : std::optional<QString>(p.text(2)));
  }
}

void ProductLabels::add(const QString& name, const std::optional<QString>& name_en,
                        const std::optional<QString>& name_fr) {
  if (!translate_ || labels_.contains(name)) return;
  labels_.insert(name, get_localized_product_name(name, name_en, name_fr));
}

}  // namespace pos::reports
