// The grid of product cards: the loads behind it, and each card's picture, name, price for the
// customer's type (the discounted price with the old one struck through), pin mark, discount
// badge and add button.
#include "sales/product_grid.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPushButton>
#include <QScrollArea>
#include <QThreadPool>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "core/db.h"
#include "core/format.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "sales/logic/quick_add.h"
#include "sales/sales_tab_style.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/elided_label.h"
#include "ui/logic/bidi_text.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::sales {

namespace {

// The light tile drawn for the dark mode: its near-white ground turned to the dark greys of a
// card, its grey drawing to a lighter grey on it.
QImage dark_tile(const QImage& light) {
  // The conversion makes each pixel one 32-bit QRgb, which the cast of the scan line below relies
  // on.
  QImage out = light.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // Inverts a channel into the range 40 to 231: 255 becomes 40, 128 becomes 135 and 0 becomes
      // 231. Alpha is passed on unchanged.
      const auto turn = [](int v) { return 40 + (255 - v) * 3 / 4; };
      const QRgb c = line[x];
      line[x] = qRgba(turn(qRed(c)), turn(qGreen(c)), turn(qBlue(c)), qAlpha(c));
    }
  }
  return out;
}

// A card's edge, and the edge of a pinned or keyboard-chosen card.
const ColorPair kCardEdge{"#eee", "#333333"};
const ColorPair kChosenBorder{"#720eec"};

void print_line(const QString& text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }

// Every character followed by the combining long stroke overlay.
QString struck(const QString& text) {
  // "12" comes back as four characters, each digit with its stroke behind it.
  QString out;
  for (QChar c : text) {
    out += c;
    out += QChar(0x0336);
  }
  return out;
}

}  // namespace

// Asked by the loading task on a pool thread, hence the lock. It answers without handing out a
// pixmap, as those are for the GUI thread.
bool SharedImageCache::contains(const QString& path) const {
  QMutexLocker lock(&mutex_);
  return pictures_.contains(path);
}

// Returns a copy, which stays valid after the lock is released; pixmaps share their data, so it is
// cheap.
std::optional<QPixmap> SharedImageCache::get(const QString& path) const {
  QMutexLocker lock(&mutex_);
  const auto it = pictures_.constFind(path);
  if (it == pictures_.constEnd()) return std::nullopt;
  return *it;
}

// The first picture stored under a path stays; a later one for the same path is ignored.
void SharedImageCache::insert_if_missing(const QString& path, const QPixmap& picture) {
  QMutexLocker lock(&mutex_);
  if (!pictures_.contains(path)) pictures_.insert(path, picture);
}

int SharedImageCache::size() const {
  QMutexLocker lock(&mutex_);
  return static_cast<int>(pictures_.size());
}

ProductGrid::ProductGrid(QWidget* parent, int columns, ScaleRegistrar register_scale)
    : QFrame(parent),
      columns_(columns),
      register_scale_(std::move(register_scale)),
      pictures_(std::make_shared<SharedImageCache>()) {
  setObjectName(QStringLiteral("products_area_frame"));
  setFixedHeight(560);
  auto* area_layout = new QVBoxLayout(this);
  area_layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  // Made without a parent because the scroll area takes ownership in setWidget.
  grid_widget_ = new QWidget();
  grid_widget_->setObjectName(QStringLiteral("products_grid"));
  grid_widget_->setStyleSheet(QStringLiteral("#products_grid { background: transparent; }"));
  grid_ = new QGridLayout(grid_widget_);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(0);
  grid_->setAlignment(Qt::AlignTop);
  scroll->setWidget(grid_widget_);
  area_layout->addWidget(scroll);
  // Needs grid_, so it comes after the layout is made.
  apply_column_weights();
}

// Cards already placed keep their cells; add_card uses the new count for those placed from now on.
void ProductGrid::set_columns(int columns) {
  columns_ = columns;
  apply_column_weights();
}

void ProductGrid::apply_column_weights() {
  // Columns below the count share the width equally; the rest take none.
  for (int c = 0; c < 8; ++c) {
    // Columns past the count are reset too, so going from 5 to 4 columns takes the stretch away
    // from column 4 instead of leaving an empty strip.
    grid_->setColumnStretch(c, c < columns_ ? 1 : 0);
    grid_->setColumnMinimumWidth(c, 0);
  }
}

// Gives {-1, -1} for an index outside the cards and for a card the layout does not hold.
std::pair<int, int> ProductGrid::cell_of(int card_index) const {
  int row = -1, col = -1, span_r = 0, span_c = 0;
  if (card_index < 0 || card_index >= static_cast<int>(cards_.size())) return {row, col};
  const int at = grid_->indexOf(cards_[static_cast<size_t>(card_index)].card);
  if (at >= 0) grid_->getItemPosition(at, &row, &col, &span_r, &span_c);
  return {row, col};
}

std::optional<ProductCard> ProductGrid::highlighted_card() const {
  if (highlighted_ < 0 || highlighted_ >= static_cast<int>(cards_.size())) return std::nullopt;
  return cards_[static_cast<size_t>(highlighted_)];
}

void ProductGrid::move_highlight(int step) {
  if (cards_.empty()) return;
  highlighted_ = moved_selection(highlighted_, step, static_cast<int>(cards_.size()));
  paint_highlight();
}

void ProductGrid::clear_highlight() { highlighted_ = -1; }

void ProductGrid::paint_highlight() {
  for (size_t i = 0; i < cards_.size(); ++i) {
    QFrame* card = cards_[i].card;
    if (!card) continue;
    const bool chosen = static_cast<int>(i) == highlighted_;
    // The other cards are repainted as well, so the one chosen before goes back to the 2 pixel
    // edge while the new one gets 3.
    set_card_border(card, chosen ? kChosenBorder : kCardEdge, chosen ? 3 : 2);
  }
}

void ProductGrid::clear_cards() {
  if (nothing_found_) {
    grid_->removeWidget(nothing_found_);
    // deleteLater waits for the event loop; hiding takes the label off the screen at once.
    nothing_found_->hide();
    nothing_found_->deleteLater();
  }
  for (ProductCard& entry : cards_) {
    if (!entry.card) continue;
    grid_->removeWidget(entry.card);
    entry.card->hide();
    // Detached as well, so that the search for picture labels in event() no longer finds those of
    // a card awaiting deletion.
    entry.card->setParent(nullptr);
    entry.card->deleteLater();
  }
  cards_.clear();
}

QLabel* ProductGrid::make_loading_label() {
  auto* label = new QLabel(_("common_loading"), grid_widget_);
  label->setFont(cairo_font(14));
  label->setAlignment(Qt::AlignCenter);
  label->setContentsMargins(0, 30, 0, 30);
  // Spans the whole first row, so the text is centered over the grid whatever the column count.
  grid_->addWidget(label, 0, 0, 1, columns_);
  return label;
}

void ProductGrid::show_search(const QString& text, const QString& price_type) {
  clear_cards();
  highlighted_ = -1;
  // Kept for render, which names the text when nothing was found.
  searched_text_ = text;
  // The text and price type are captured by value because the query runs later on a pool thread,
  // where it also opens its own connection.
  start_load([text, price_type] {
    auto conn = connect_db();
    return catalog::search_products(conn, text, price_type);
  });
}

void ProductGrid::show_category(std::optional<qint64> category_id, const QString& price_type) {
  clear_cards();
  // With no searched text, render leaves an empty category as an empty grid without a message.
  searched_text_.clear();
  start_load([category_id, price_type] {
    auto conn = connect_db();
    return catalog::load_category_products(conn, category_id, price_type);
  });
}

// Runs the query and decodes the pictures on a pool thread, then posts the rows back to render.
// The query must not touch widgets or members of the grid.
void ProductGrid::start_load(std::function<std::vector<catalog::PreparedProduct>()> query) {
  // Each load takes the next number, which makes the results of earlier loads out of date.
  const int token = ++load_token_;
  // Guarded pointers, since the label or the grid may be deleted while the task is still running.
  QPointer<QLabel> loading = make_loading_label();
  QPointer<QObject> target(this);
  // The task holds a share of the cache, so the cache stays alive for it even when the grid is
  // gone.
  std::shared_ptr<const SharedImageCache> cache = pictures_;
  QThreadPool::globalInstance()->start([target, token, loading, cache, query = std::move(query)] {
    std::vector<PreparedRow> rows;
    try {
      const auto products = query();
      rows.reserve(products.size());
      for (const auto& p : products) {
        PreparedRow row{p, {}};
        // Pictures already made are not decoded again; a stale answer costs one decode.
        if (!p.image_path.isEmpty() && !cache->contains(p.image_path) &&
            QFileInfo::exists(p.image_path)) {
          // A QImage may be made outside the GUI thread; render turns it into a pixmap later.
          row.thumbnail = fitted_picture(p.image_path, 110);
        }
        rows.push_back(std::move(row));
      }
    } catch (const std::exception& e) {
      // A failed load hands back an empty result so that its loading label still goes.
      std::fprintf(stderr, "Error loading products: %s\n", e.what());
      // Rows finished before the failure are dropped too, so a broken load never shows part of a
      // list.
      rows.clear();
    } catch (...) {
      std::fprintf(stderr, "Error loading products: unknown error\n");
      rows.clear();
    }
    _safe_after(target, 0, [target, token, loading, rows = std::move(rows)] {
      // The cast gives null when the grid no longer exists, and the rows are then dropped.
      if (auto* grid = qobject_cast<ProductGrid*>(target.data())) {
        run_guarded([&] { grid->render(token, rows, loading.data()); });
      }
    });
  });
}

void ProductGrid::render(int load_token, const std::vector<PreparedRow>& prepared,
                         QLabel* loading_lbl) {
  // Done before the token is compared, so an outdated load still takes away its own loading label.
  if (loading_lbl) {
    grid_->removeWidget(loading_lbl);
    loading_lbl->deleteLater();
    loading_lbl->hide();
  }
  // If load 3 starts while load 2 is running, the rows of load 2 arrive with token 2 against 3 and
  // are not shown; the signal reports false.
  if (load_token != load_token_) {
    emit rendered(load_token, false);
    return;
  }
  for (const PreparedRow& row : prepared) {
    if (!row.thumbnail.isNull()) {
      // Stored before add_card runs, which then finds the picture in the cache and need not decode
      // it on this thread.
      pictures_->insert_if_missing(row.product.image_path, QPixmap::fromImage(row.thumbnail));
    }
    add_card(row.product);
  }
  if (prepared.empty() && !searched_text_.trimmed().isEmpty()) {
    // A search that finds nothing says so instead of leaving an empty grid.
    auto* none = new QLabel(_("scan_nothing_found", {searched_text_.trimmed()}), grid_widget_);
    none->setObjectName(QStringLiteral("nothing_found_lbl"));
    none->setFont(cairo_font(14));
    none->setWordWrap(true);
    none->setAlignment(Qt::AlignCenter);
    none->setContentsMargins(0, 30, 0, 30);
    grid_->addWidget(none, 0, 0, 1, columns_);
    nothing_found_ = none;
  }
  emit rendered(load_token, true);
}

bool ProductGrid::event(QEvent* event) {
  // A live switch of the appearance mode: the cards without a picture take the mode's tile.
  if (event->type() == mode_change_event_type()) {
    const std::optional<QPixmap> tile = placeholder();
    for (QLabel* l : findChildren<QLabel*>(QStringLiteral("img_label"))) {
      // Only labels that add_card marked as showing the tile are changed; product pictures stay.
      // Without a readable tile the labels keep what they show.
      if (tile && l->property("pos_placeholder_tile").toBool()) l->setPixmap(*tile);
    }
  }
  return QFrame::event(event);
}

bool ProductGrid::eventFilter(QObject* watched, QEvent* event) {
  bool result = false;
  run_guarded([&] {
    // These returns leave only the lambda; the result stays false and the event goes on to the
    // widget.
    if (event->type() != QEvent::MouseButtonRelease) return;
    auto* e = static_cast<QMouseEvent*>(event);
    const QVariant index = watched->property("sales_card_index");
    if (!index.isValid() || e->button() != Qt::LeftButton) return;
    // Only the card's face and its picture add; its texts and marks do nothing.
    if (auto* w = qobject_cast<QWidget*>(watched)) {
      // A release on a child that does not accept it travels up to the card, so the position tells
      // what was hit. A childless widget without a card index, such as the name or the badge, is
      // ignored; the frame around the picture has a child and counts as the card's face.
      QWidget* hit = w->childAt(e->position().toPoint());
      if (hit && !hit->property("sales_card_index").isValid() &&
          !hit->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        return;
      }
    }
    const int i = index.toInt();
    // The index is a position in cards_, which may have been emptied since the card was made.
    if (i >= 0 && i < static_cast<int>(cards_.size())) {
      const ProductCard& card = cards_[static_cast<size_t>(i)];
      // Only cards with a price are clickable.
      if (card.price) emit card_chosen(card.name, card.price, card.barcode);
    }
    // Ends the event here: a click on the picture would otherwise travel on to the card and choose
    // the product twice.
    result = true;
  });
  return result;
}

std::optional<QPixmap> ProductGrid::placeholder() {
  // Made once for each mode: a picture that cannot be read is reported once, not for every card.
  const int mode = is_dark_mode() ? 1 : 0;
  // After a failure neither mode tries the file again; a tile made earlier for a mode is still
  // returned.
  if (placeholder_[mode] || placeholder_failed_) return placeholder_[mode];
  const QString path =
      QDir(get_app_base_dir()).filePath(QStringLiteral("assets/product_placeholder.png"));
  QString error;
  const QImage image = fitted_picture(path, 110, &error);
  if (image.isNull()) {
    print_line(QStringLiteral("خطأ في تحميل أيقونة المنتج الافتراضية: ") + error);
    placeholder_failed_ = true;
    return std::nullopt;
  }
  // The tile fits 90 by 90, a little smaller than the 110 used for product pictures.
  QImage tile = image.scaled(90, 90, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (mode == 1) tile = dark_tile(tile);
  placeholder_[mode] = QPixmap::fromImage(tile);
  return placeholder_[mode];
}

void ProductGrid::add_card(const catalog::PreparedProduct& p) {
  const int index = p.index;
  auto* card = new QFrame(grid_widget_);
  card->setObjectName(QStringLiteral("product_card"));
  set_card_border(card, p.is_pinned ? kChosenBorder : kCardEdge, 2);
  // The cell comes from the product's own index: with 4 columns, index 6 lands in row 1, column 2.
  grid_->addWidget(card, index / columns_, index % columns_);
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(0);

  const bool discounted = catalog::discount_applies(p);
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
    // The height goes before the width here, the reverse of setFixedSize above.
    register_scale_(badge, 20, 55, 10, true);
  }
  // The stretch stands between badge and pin, so the pin keeps to the far side on a card without a
  // badge.
  top->addStretch(1);
  if (p.is_pinned) {
    auto* pin = new QLabel(ic(QStringLiteral("📌")), card);
    pin->setObjectName(QStringLiteral("pin_lbl"));
    pin->setFont(cairo_font(16));
    top->addWidget(pin);
  }
  layout->addLayout(top);

  auto* img_frame = new QFrame(card);
  // A fixed frame gives each card the same picture area, whatever the shape of the picture in it.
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
  register_scale_(img_frame, 120, 120, std::nullopt, false);

  std::optional<QPixmap> picture;
  if (!p.image_path.isEmpty() && QFileInfo::exists(p.image_path)) {
    // Usually there already from render. Decoding below covers a picture the loading task did not
    // deliver, for instance a file that appeared after it looked.
    picture = pictures_->get(p.image_path);
    if (!picture) {
      QString error;
      const QImage image = fitted_picture(p.image_path, 110, &error);
      if (image.isNull()) {
        print_line(QStringLiteral("خطأ في تحميل الصورة: ") + error);
      } else {
        picture = QPixmap::fromImage(image);
        pictures_->insert_if_missing(p.image_path, *picture);
      }
    }
  }
  if (!picture) {
    picture = placeholder();
    // The mark lets event() find this label when the appearance mode changes.
    img_label->setProperty("pos_placeholder_tile", true);
  }
  if (picture) img_label->setPixmap(*picture);

  // Wrapped to the card's width, which grows with the screen, cut past two lines: the name never
  // runs off the card nor widens it.
  auto* name_lbl = new ElidedLabel(p.display_name, 2, card);
  name_lbl->setObjectName(QStringLiteral("name_lbl"));
  // Ignored across, so a long name does not ask for more width and the columns stay equal.
  name_lbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  name_lbl->setFont(cairo_font(13, true));
  name_lbl->setAlignment(Qt::AlignCenter);
  layout->addWidget(name_lbl);
  register_scale_(name_lbl, std::nullopt, std::nullopt, 13, true);

  QString price_text;
  // Three cases: a price of 100 reduced to 80 shows 100 struck through in gray above 80; a plain
  // price shows alone; without a price a text says so, and the label turns red.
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
    register_scale_(old_price, std::nullopt, std::nullopt, 10, false);
  } else if (p.price) {
    price_text = format_currency(*p.price);
  } else {
    price_text = _("not_listed_price");
  }
  auto* price_lbl = new ArabicLabel(card, price_text);
  price_lbl->setObjectName(QStringLiteral("price_lbl"));
  price_lbl->setFont(cairo_font(12, p.is_discounted));
  price_lbl->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(price_lbl, p.price ? kAccentText : ColorPair("#e74c3c"));
  layout->addWidget(price_lbl);
  register_scale_(price_lbl, std::nullopt, std::nullopt, 12, p.is_discounted);

  auto* btn = new QPushButton(ui::caption(p.price ? _("add_btn") : _("alert_btn")), card);
  btn->setObjectName(QStringLiteral("card_btn"));
  btn->setFont(cairo_font(13, true));
  btn->setAutoDefault(false);
  // A click leaves the keyboard focus where it was.
  btn->setFocusPolicy(Qt::NoFocus);
  style_button(btn, p.price ? ColorPair("#720eec") : ColorPair("gray"),
               p.price ? ColorPair("#6609c2") : ColorPair("gray"));
  ui_style::hold_height(btn, 30);
  // A card without a price keeps its button, gray and disabled, with the alert caption.
  btn->setEnabled(p.price.has_value());
  layout->addSpacing(5);
  auto* btn_row = new QHBoxLayout();
  btn_row->setContentsMargins(10, 0, 10, 10);
  btn_row->addWidget(btn);
  layout->addLayout(btn_row);
  register_scale_(btn, btn->height(), std::nullopt, 13, true);

  ProductCard entry{p.display_name, catalog::card_price(p), card, p.barcode, p.image_path};
  // Added before the handlers are set up, because the index they store is the last position in
  // cards_.
  cards_.push_back(entry);
  if (entry.price) {
    // Copies for the click handler: cards_ may move its entries as it grows, so a reference into
    // it could not be kept.
    const QString name = entry.name;
    const std::optional<double> price = entry.price;
    const QString barcode = entry.barcode;
    connect(btn, &QPushButton::clicked, this,
            guarded([this, name, price, barcode] { emit card_chosen(name, price, barcode); }));
    for (QWidget* clickable : {static_cast<QWidget*>(card), static_cast<QWidget*>(img_label)}) {
      // Both widgets carry the same index, and its presence is how eventFilter tells them from the
      // card's other parts. Cards without a price get neither index nor filter.
      clickable->setProperty("sales_card_index", static_cast<int>(cards_.size()) - 1);
      clickable->installEventFilter(this);
    }
  }
}

}  // namespace pos::sales
