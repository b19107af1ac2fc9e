#pragma once
// The product form's look-up of a barcode in the shared catalogue: when one is asked for, and
// the answer handed back on the user-interface thread while the form is still there.

#include <QObject>
#include <QString>
#include <optional>

#include "products_editor/logic/shared_catalog.h"

namespace pos {

class CloudSyncManager;

class CatalogueLookup : public QObject {
  Q_OBJECT

 public:
  // `original_barcode`: the product's barcode when an existing product is edited.
  CatalogueLookup(QObject* parent, CloudSyncManager* manager, const QString& language,
                  std::optional<QString> original_barcode);

  // Asks the catalogue about `barcode` when the shop uses it and the barcode is not empty; an
  // edited product only when its barcode changed (or `force`), a new one only while no name is
  // typed, since a typed name is never overwritten.
  void lookup(const QString& barcode, const QString& typed_name, bool force);

 signals:
  void found(const QString& barcode, const products::CatalogRecord& record);

 private:
  CloudSyncManager* manager_;
  QString language_;
  std::optional<QString> original_barcode_;
};

}  // namespace pos
