/*
 * Builds one entry row per language code, a grey rule and two unit rows, and later copies their
 * texts back into a product form. The entries are kept by code, so the constructor and `fill`
 * share one map and a caller can reach a single entry. Nothing is checked or stored here.
 */
#include "products_editor/product_names_tab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/translator.h"

namespace pos {

ProductNamesTab::ProductNamesTab(const FormRows& rows, const QStringList& languages,
                                 const products::ProductForm& v) {
  setObjectName(QStringLiteral("lang_tab"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const QHash<QString, const char*> name_keys = {
      {"ar", "name_ar_product"}, {"en", "name_en_product"}, {"fr", "name_fr_product"}};
  for (const QString& code : languages) {
    QLineEdit* name = rows.create_input(this, _(name_keys.value(code)), v.other_names.value(code));
    FormRows::show_name(name);
    // The key is the code that `fill` writes back under, so it must stay the code `other_names`
    // was read with.
    name_ents_.insert(code, name);
  }
  layout->addSpacing(10);
  auto* sep_box = new QWidget(this);
  auto* sep_layout = new QHBoxLayout(sep_box);
  sep_layout->setContentsMargins(20, 10, 20, 10);
  auto* sep = new QFrame(sep_box);
  sep->setFixedHeight(2);
  sep->setStyleSheet(QStringLiteral("background: gray;"));
  sep_layout->addWidget(sep);
  layout->addWidget(sep_box);
  unit_en_ent = rows.create_input(this, _("unit_en_name"), v.unit_en);
  unit_en_ent->setObjectName(QStringLiteral("unit_en_ent"));
  unit_fr_ent = rows.create_input(this, _("unit_fr_name"), v.unit_fr);
  unit_fr_ent->setObjectName(QStringLiteral("unit_fr_ent"));
  // Runs after the last row is built, since it measures the labels that exist inside the tab.
  FormRows::align_label_column(this);
  layout->addStretch(1);
}

void ProductNamesTab::fill(products::ProductForm& f) const {
  for (auto it = name_ents_.cbegin(); it != name_ents_.cend(); ++it)
    f.other_names.insert(it.key(), it.value()->text());
  f.unit_en = unit_en_ent->text();
  f.unit_fr = unit_fr_ent->text();
}

}  // namespace pos
