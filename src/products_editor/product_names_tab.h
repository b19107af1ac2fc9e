#pragma once
// The names tab of the product form: the product's name in each language other than the
// interface's, and the unit's English and French names.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "products_editor/logic/product_store.h"
#include "products_editor/product_form_rows.h"

class QLineEdit;

namespace pos {

class ProductNamesTab : public QWidget {
  Q_OBJECT

 public:
  // One name row per code of `languages`, in that order, opened with `start`'s names.
  ProductNamesTab(const FormRows& rows, const QStringList& languages,
                  const products::ProductForm& start);

  void fill(products::ProductForm& form) const;
  // Null for a language the tab does not show.
  QLineEdit* name_entry(const QString& lang) const { return name_ents_.value(lang); }

 private:
  QHash<QString, QLineEdit*> name_ents_;
  QLineEdit* unit_en_ent = nullptr;
  QLineEdit* unit_fr_ent = nullptr;
};

}  // namespace pos
