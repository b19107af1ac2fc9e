// Product entry: the scan, the search and the category loads that fill the grid off the
// user-interface thread, the renderer that drops stale loads, the category strip and the
// refresh of the kept page.
#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>
#include <QToolButton>
#include <cstdio>

#include "core/db.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "sales/category_strip.h"
#include "sales/customer_search.h"
#include "sales/product_grid.h"
#include "sales/sales_tab.h"
#include "sales/sales_tab_style.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/safe_after.h"

namespace pos::sales {

std::optional<double> SalesTab::get_product_price_by_type(const PriceQuad& product_data) const {
  const QString type = customer_search_->price_type().isEmpty() ? QString::fromUtf8(kRetail)
                                                                : customer_search_->price_type();
  return price_by_type(product_data, type);
}

void SalesTab::on_barcode_scan() {
  const QString text = barcode_entry->text().trimmed();
  if (text.isEmpty()) return;
  std::optional<ScannedProduct> found;
  {
    auto conn = connect_db();
    found = scan_lookup(conn, text, customer_search_->price_type());
  }
  if (!found) {
    bool any = false;
    {
      auto conn = connect_db();
      any = !search_products(conn, text, customer_search_->price_type()).empty();
    }
    if (any) {
      // A name: the text stays, and the grid lists what contains it.
      on_product_search();
      return;
    }
    // Nothing by that barcode or name: the cashier is told, and the entry is ready again.
    show_warning(window(), _("warning"), _("scan_nothing_found", {text}));
    barcode_entry->clear();
    last_search_query.clear();
    on_product_search();
    barcode_entry->setFocus(Qt::OtherFocusReason);
    return;
  }
  add_to_cart(found->display_name, found->price, found->barcode);
  barcode_entry->clear();
}

void SalesTab::on_barcode_key_release() {
  const QString text = barcode_entry->text().trimmed();
  if (text == last_search_query) return;
  last_search_query = text;
  on_product_search();
}

void SalesTab::on_product_search() {
  grid_->show_search(barcode_entry->text().trimmed(), customer_search_->price_type());
}

void SalesTab::on_category_select(std::optional<qint64> cat_id) {
  current_category_id = cat_id;
  // The registry forgets the widgets of the cards and strips already taken down; the old cards
  // leave the grid before it.
  grid_->show_category(cat_id, customer_search_->price_type());
  std::erase_if(_scale_widgets,
                [](const ScaleWidgetRecord& r) { return !r.widget || !r.widget->parent(); });
}

void SalesTab::refresh_current_view() {
  categories_->reload();
  const QString text = barcode_entry ? barcode_entry->text().trimmed() : QString();
  if (!text.isEmpty()) {
    on_product_search();
  } else {
    on_category_select(current_category_id);
  }
  categories_->sync_flexy_button();
}

void SalesTab::apply_grid_columns_setting() {
  const int count =
      grid_columns_from_setting(get_setting(QStringLiteral("product_grid_columns"), "5"));
  if (count == grid_->columns()) return;
  grid_->set_columns(count);
  refresh_current_view();
}

}  // namespace pos::sales
