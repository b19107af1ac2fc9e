// Product entry: the scan, the search and the category loads that fill the grid off the
// user-interface thread, the renderer that drops stale loads, the category strip and the
// refresh of the kept page.
#include <QDebug>
#include <QFileInfo>
#include <QFontMetrics>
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

namespace {

// 80 wide, or as wide as the button's text needs (a long category name, a longer translation).
int category_button_width(const QAbstractButton* button) {
  return std::max(80, QFontMetrics(button->font()).horizontalAdvance(button->text()) + 16);
}

}  // namespace

void SalesTab::load_categories_with_images() {
  clear_children(cat_frame);
  flexy_btn = nullptr;
  std::vector<SaleCategory> categories;
  {
    auto conn = connect_db();
    categories = load_sale_categories(conn);
  }
  auto place = [this](QAbstractButton* button, int height) {
    button->setFont(cairo_font(13, true));
    const int width = category_button_width(button);
    button->setFixedSize(width, height);
    button->setFocusPolicy(Qt::NoFocus);
    cat_layout_->insertWidget(cat_layout_->count() - 1, button);
    _register_scale(button, height, width, 13, QStringLiteral("Cairo"), true);
  };
  auto* all = new QPushButton(_("all"), cat_frame);
  all->setAutoDefault(false);
  connect(all, &QPushButton::clicked, this, guarded([this] { on_category_select(std::nullopt); }));
  place(all, 60);
  _sync_flexy_button_visibility();

  for (const SaleCategory& cat : categories) {
    const qint64 id = cat.id;
    QPixmap picture;
    if (!cat.image_path.isEmpty() && QFileInfo::exists(cat.image_path)) {
      picture = category_image_cache.value(cat.image_path);
      if (picture.isNull()) {
        QString error;
        const QImage image = fitted_picture(cat.image_path, 40, &error);
        if (image.isNull()) {
          std::fprintf(stderr, "%s\n",
                       (QStringLiteral("خطأ في تحميل صورة الفئة ") + cat.display_name +
                        QStringLiteral(": ") + error)
                           .toUtf8()
                           .constData());
        } else {
          picture = QPixmap::fromImage(
              image.scaled(35, 35, Qt::KeepAspectRatio, Qt::SmoothTransformation));
          category_image_cache.insert(cat.image_path, picture);
        }
      }
    }
    if (!picture.isNull()) {
      auto* button = new QToolButton(cat_frame);
      button->setText(cat.display_name);
      button->setIcon(QIcon(picture));
      button->setIconSize(QSize(35, 35));
      button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      style_button(button, {"#f0f0f0", "#2b2b2b"}, ColorPair("#e0e0e0"), {"#2c3e50", "#ecf0f1"});
      connect(button, &QToolButton::clicked, this, guarded([this, id] { on_category_select(id); }));
      place(button, 70);
    } else {
      auto* button = new QPushButton(cat.display_name, cat_frame);
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this, guarded([this, id] { on_category_select(id); }));
      place(button, 60);
    }
  }
}

void SalesTab::_sync_flexy_button_visibility() {
  const bool enabled = is_plugin_enabled(QStringLiteral("flexy"));
  const bool shown = !flexy_btn.isNull();
  if (enabled && !shown) {
    auto* button = new QPushButton(_("flexy_sales_button"), cat_frame);
    button->setAutoDefault(false);
    button->setFont(cairo_font(13, true));
    const int width = category_button_width(button);
    button->setFixedSize(width, 60);
    button->setFocusPolicy(Qt::NoFocus);
    style_button(button, ColorPair("#16a085"), ColorPair("#128f76"));
    connect(button, &QPushButton::clicked, this, guarded([this] { open_flexy_dialog(); }));
    cat_layout_->insertWidget(cat_layout_->count() - 1, button);
    _register_scale(button, 60, width, 13, QStringLiteral("Cairo"), true);
    flexy_btn = button;
  } else if (!enabled && shown) {
    cat_layout_->removeWidget(flexy_btn);
    flexy_btn->hide();
    flexy_btn->deleteLater();
    flexy_btn = nullptr;
  }
}

void SalesTab::refresh_current_view() {
  load_categories_with_images();
  const QString text = barcode_entry ? barcode_entry->text().trimmed() : QString();
  if (!text.isEmpty()) {
    on_product_search();
  } else {
    on_category_select(current_category_id);
  }
  _sync_flexy_button_visibility();
}

void SalesTab::apply_grid_columns_setting() {
  const int count =
      grid_columns_from_setting(get_setting(QStringLiteral("product_grid_columns"), "5"));
  if (count == grid_->columns()) return;
  grid_->set_columns(count);
  refresh_current_view();
}

}  // namespace pos::sales
