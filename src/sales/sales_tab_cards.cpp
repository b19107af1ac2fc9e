// The product cards of the grid: picture, name, price for the customer's type (the discounted
// price with the old one struck through), pin mark, discount badge and the add button.
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "sales/sales_tab.h"
#include "sales/sales_tab_style.h"
#include "ui/arabic_label.h"
#include "ui/logic/bidi_text.h"

namespace pos::sales {

namespace {

// Builds the cards of the product grid one at a time and keeps what a click on them needs.
// create_product_card fills a card from top to bottom, in the order its widgets join the layout,
// and appends a matching entry to product_buttons. The picture comes from image_cache, then from
// the file, then from the placeholder that _get_placeholder_image keeps after its first successful
// load. The add button calls add_to_cart directly, while the card and its picture carry an index
// into product_buttons for the page's event filter. Load errors are printed to stderr and the card
// is still built.
void print_line(const QString& text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }

// Every character followed by the combining long stroke overlay.
QString struck(const QString& text) {
  QString out;
  for (QChar c : text) {
    out += c;
    // A combining mark joins the character before it, so the stroke must come second: "25" becomes
    // four characters, 2, stroke, 5, stroke.
    out += QChar(0x0336);
  }
  return out;
}

}  // namespace

// A failed load is not kept, so the next card without a picture tries the file again and prints
// the error again.
std::optional<QPixmap> SalesTab::_get_placeholder_image() {
  if (_placeholder_ctk_image) return _placeholder_ctk_image;
  const QString path =
      QDir(get_app_base_dir()).filePath(QStringLiteral("assets/product_placeholder.png"));
  QString error;
  const QImage image = fitted_picture(path, 110, &error);
  if (image.isNull()) {
    print_line(QStringLiteral("خطأ في تحميل أيقونة المنتج الافتراضية: ") + error);
    _placeholder_ctk_image.reset();
    return std::nullopt;
  }
  // Proportions are kept inside the 90 by 90 box: a 110 by 55 image becomes 90 by 45.
  _placeholder_ctk_image =
      QPixmap::fromImage(image.scaled(90, 90, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return _placeholder_ctk_image;
}

void SalesTab::create_product_card(const PreparedProduct& p) {
  const int index = p.index;
  auto* card = new QFrame(products_grid_widget);
  card->setObjectName(QStringLiteral("product_card"));
  set_card_border(card, p.is_pinned ? QStringLiteral("#720eec") : QStringLiteral("#eee"), 2);
  // Cards fill the grid row by row: with 5 columns, index 7 lands in row 1, column 2.
  // product_grid_columns must be above zero, since it is the divisor.
  products_grid->addWidget(card, index / product_grid_columns, index % product_grid_columns);
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(0);

  const bool discounted = discount_applies(p);
  // Badge at the top left, pin mark at the top right.
  auto* top = new QHBoxLayout();
  top->setContentsMargins(0, 0, 0, 0);
  if (discounted) {
    auto* badge = new QLabel(_("discount_badge"), card);
    badge->setObjectName(QStringLiteral("disc_badge"));
    badge->setFont(cairo_font(10, true));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(55, 20);
    badge->setStyleSheet(QStringLiteral(
        "#disc_badge { background-color: #e74c3c; color: white; border-radius: 10px; }"));
    top->addWidget(badge);
    // The registry takes height before width, the reverse of setFixedSize: here 20 is the height
    // and 55 the width.
    _register_scale(badge, 20, 55, 10, QStringLiteral("Cairo"), true);
  }
  // Added with or without a badge, so that a pin on its own is still pushed to the far side.
  top->addStretch(1);
  if (p.is_pinned) {
    auto* pin = new QLabel(ic(QStringLiteral("📌")), card);
    pin->setObjectName(QStringLiteral("pin_lbl"));
    pin->setFont(cairo_font(16));
    top->addWidget(pin);
  }
  layout->addLayout(top);

  auto* img_frame = new QFrame(card);
  img_frame->setFixedSize(120, 120);
  auto* img_layout = new QVBoxLayout(img_frame);
  img_layout->setContentsMargins(0, 0, 0, 0);
  auto* img_label = new QLabel(img_frame);
  img_label->setObjectName(QStringLiteral("img_label"));
  img_label->setAlignment(Qt::AlignCenter);
  img_layout->addWidget(img_label);
  layout->addSpacing(5);
  layout->addWidget(img_frame, 0, Qt::AlignHCenter);
  layout->addSpacing(5);
  _register_scale(img_frame, 120, 120);

  std::optional<QPixmap> picture;
  // A path whose file is gone falls through to the placeholder silently; an error is printed only
  // for a file that exists but cannot be loaded.
  if (!p.image_path.isEmpty() && QFileInfo::exists(p.image_path)) {
    picture = image_cache->get(p.image_path);
    if (!picture) {
      QString error;
      const QImage image = fitted_picture(p.image_path, 110, &error);
      if (image.isNull()) {
        print_line(QStringLiteral("خطأ في تحميل الصورة: ") + error);
      } else {
        picture = QPixmap::fromImage(image);
        // Only a successful load is cached, so a broken file is read again each time its card is
        // built.
        image_cache->insert_if_missing(p.image_path, *picture);
      }
    }
  }
  if (!picture) picture = _get_placeholder_image();
  // With no placeholder either, the label stays empty; the fixed 120 by 120 frame still holds the
  // space.
  if (picture) img_label->setPixmap(*picture);

  auto* name_lbl = new QLabel(p.display_name, card);
  name_lbl->setObjectName(QStringLiteral("name_lbl"));
  name_lbl->setFont(cairo_font(13, true));
  name_lbl->setWordWrap(true);
  name_lbl->setMaximumWidth(150);
  name_lbl->setAlignment(Qt::AlignCenter);
  layout->addWidget(name_lbl, 0, Qt::AlignHCenter);
  _register_scale(name_lbl, std::nullopt, std::nullopt, 13, QStringLiteral("Cairo"), true);

  QString price_text;
  // With a price of 100 discounted to 80, price_text holds 80 and the struck 100 goes in its own
  // label, which joins the layout first and so stands above. Reading discounted_price here relies
  // on discount_applies being true only when it is set.
  if (p.price && discounted) {
    price_text = format_currency(*p.discounted_price);
    // The symbol comes first in every language here.
    auto* old_price = new ArabicLabel(
        card, get_currency_symbol() + QStringLiteral(" ") + struck(format_amount(*p.price)));
    old_price->setObjectName(QStringLiteral("old_price_lbl"));
    old_price->setFont(cairo_font(10));
    old_price->setStyleSheet(QStringLiteral("color: gray;"));
    old_price->setAlignment(Qt::AlignCenter);
    layout->addWidget(old_price);
    _register_scale(old_price, std::nullopt, std::nullopt, 10);
  } else if (p.price) {
    price_text = format_currency(*p.price);
  } else {
    price_text = _("not_listed_price");
  }
  auto* price_lbl = new ArabicLabel(card, price_text);
  price_lbl->setObjectName(QStringLiteral("price_lbl"));
  price_lbl->setFont(cairo_font(12, p.is_discounted));
  price_lbl->setAlignment(Qt::AlignCenter);
  price_lbl->setStyleSheet(
      QStringLiteral("color: %1;")
          .arg(p.price ? QStringLiteral("#720eec") : QStringLiteral("#e74c3c")));
  layout->addWidget(price_lbl);
  _register_scale(price_lbl, std::nullopt, std::nullopt, 12, QStringLiteral("Cairo"),
                  p.is_discounted);

  auto* btn = new QPushButton(p.price ? _("add_btn") : _("alert_btn"), card);
  btn->setObjectName(QStringLiteral("card_btn"));
  btn->setFixedHeight(30);
  btn->setFont(cairo_font(13, true));
  btn->setAutoDefault(false);
  // A click must not take the keyboard focus away from the widget that has it.
  btn->setFocusPolicy(Qt::NoFocus);
  style_button(btn, p.price ? ColorPair("#720eec") : ColorPair("gray"),
               p.price ? ColorPair("#6609c2") : ColorPair("gray"));
  btn->setEnabled(p.price.has_value());
  layout->addSpacing(5);
  auto* btn_row = new QHBoxLayout();
  btn_row->setContentsMargins(10, 0, 10, 10);
  btn_row->addWidget(btn);
  layout->addLayout(btn_row);
  _register_scale(btn, 30, std::nullopt, 13, QStringLiteral("Cairo"), true);

  ProductCard entry{p.display_name, card_price(p), card, p.barcode, p.image_path};
  product_buttons.push_back(entry);
  if (entry.price) {
    // The click handler outlives the local entry, so it captures its own copies.
    const QString name = entry.name;
    const std::optional<double> price = entry.price;
    const QString barcode = entry.barcode;
    connect(btn, &QPushButton::clicked, this,
            guarded([this, name, price, barcode] { add_to_cart(name, price, barcode); }));
    for (QWidget* clickable : {static_cast<QWidget*>(card), static_cast<QWidget*>(img_label)}) {
      // The index is that of the entry just pushed: the third card gets 2. Removing or reordering
      // entries while the cards stay would make a click pick another product.
      clickable->setProperty("sales_card_index", static_cast<int>(product_buttons.size()) - 1);
      clickable->installEventFilter(this);
    }
  }
}

}  // namespace pos::sales
