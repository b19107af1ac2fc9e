/*
 * Builds the filter's combo box entries together with a map from shown to stored names, and turns
 * the chosen text back into a products query through that map.
 */
#include "products/logic/product_filter.h"

#include "products_editor/logic/product_form_logic.h"

namespace pos::products {

FilterChoices filter_choices(const QString& all_label, const QString& lang) {
  FilterChoices out;
  out.display_list << all_label;
  for (const EditorCategory& category : list_editor_categories()) {
    const QString display = category_display_name(category, lang);
    out.display_to_raw.insert(display, category.name);
    out.display_list << display;
  }
  return out;
}

ProductsQuery filter_query(bool low_stock, const QString& category_text,
                           const FilterChoices& choices) {
  ProductsQuery query;
  query.filtered = true;
  query.low_stock_only = low_stock;
  // value(0) is the "all" entry, or an empty string when the list is empty.
  if (category_text != choices.display_list.value(0))
    query.category_name = choices.display_to_raw.value(category_text, category_text);
  return query;
}

}  // namespace pos::products
