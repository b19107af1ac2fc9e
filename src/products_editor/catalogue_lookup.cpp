/*
 * Decides whether a barcode is worth asking the shared catalogue about, starts the request and
 * emits found with the barcode and its record. The answer passes through a deferred call that
 * checks the object still exists.
 */
#include "products_editor/catalogue_lookup.h"

#include <QPointer>

#include "core/safe_after.h"

namespace pos {

CatalogueLookup::CatalogueLookup(QObject* parent, CloudSyncManager* manager,
                                 const QString& language, std::optional<QString> original_barcode)
    : QObject(parent),
      manager_(manager),
      language_(language),
      original_barcode_(std::move(original_barcode)) {}

void CatalogueLookup::lookup(const QString& barcode, const QString& typed_name, bool force) {
  if (!products::shared_catalog_available(manager_)) return;
  if (barcode.isEmpty()) return;
  // A stored original barcode marks the form as editing; typed_name then plays no part. For a new
  // product it is force that has no effect.
  if (original_barcode_) {
    if (barcode == *original_barcode_ && !force) return;
  } else if (!typed_name.trimmed().isEmpty()) {
    return;
  }
  // The callback may run after the form has gone. QPointer becomes null when the object is
  // destroyed, and it is looked at again inside the deferred call, just before the signal.
  const QPointer<QObject> target(this);
  products::start_catalog_lookup(manager_, barcode, language_,
                                 [target, barcode](const products::CatalogRecord& record) {
                                   _safe_after(target, 0, [target, barcode, record] {
                                     if (auto* self = qobject_cast<CatalogueLookup*>(target.data()))
                                       emit self->found(barcode, record);
                                   });
                                 });
}

}  // namespace pos
