#include "car_parts/catalog_grid_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "car_parts/car_parts_catalog_tab.h"
#include "car_parts/logic/catalog_client.h"
#include "car_parts/logic/contributions.h"
#include "car_parts/thumbnail_loader.h"
#include "core/translator.h"
#include "ui/arabic_label.h"
#include "ui/fonts.h"
#include "ui/page_frame.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

const char* const kMuted = "#95a5a6";
const char* const kCardIndex = "pos_card_index";

// A card's name: as wide as its text up to the wrap width, where its lines break, however wide
// the card is.
class CardName : public ArabicLabel {
 public:
  CardName(QWidget* parent, const QString& text, const QFont& font, int wrap)
      : ArabicLabel(parent, text), wrap_(wrap) {
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setFont(font);
    fit();
  }
  // The card's column offers its whole width; the lines are only as wide as the label.
  int heightForWidth(int width) const override {
    return ArabicLabel::heightForWidth(std::min(width, maximumWidth()));
  }

 protected:
  void changeEvent(QEvent* event) override {
    ArabicLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) fit();
  }

 private:
  void fit() { setFixedWidth(std::min(fontMetrics().horizontalAdvance(text()) + 2, wrap_)); }

  int wrap_;
};

ArabicLabel* body_line(QWidget* parent, const QString& text) {
  auto* line = new ArabicLabel(parent, text);
  line->setFont(cairo_font(13));
  line->setAlignment(Qt::AlignCenter);
  line->setWordWrap(true);
  line->setContentsMargins(0, 15, 0, 15);
  return line;
}

}  // namespace

CatalogGridWindow::CatalogGridWindow(QWidget* parent, CarPartsCatalogTab* page,
                                     const QString& title, const Look& look, const QString& path,
                                     const QString& list_key, const net::Pairs& params,
                                     OnClick on_click)
    : ModalWindow(parent, title, 560, 520),
      page_(page),
      look_(look),
      on_click_(std::move(on_click)) {
  setObjectName(QStringLiteral("catalog_grid_window"));
  const ScrollFrame scroll =
      transparent_scroll(this, QStringLiteral("grid_area"), QStringLiteral("grid_body"));
  body_ = scroll.inner;
  body_column_ = new QVBoxLayout(body_);
  body_column_->setContentsMargins(0, 0, 0, 0);
  loading_ = body_line(body_, _(QStringLiteral("car_parts_catalog_loading")));
  loading_->setObjectName(QStringLiteral("loading_lbl"));
  body_column_->addWidget(loading_);
  body_column_->addStretch(1);
  auto* around = new QHBoxLayout;
  around->setContentsMargins(15, 10, 15, 15);
  around->addWidget(scroll.area);
  content_layout()->addLayout(around, 1);

  QPointer<CatalogGridWindow> window(this);
  page->fetch_lookup(
      path, list_key,
      [window](const json::Array& items) {
        if (window && !window->is_closing()) window->on_items(items);
      },
      params);
}

void CatalogGridWindow::on_items(const json::Array& items) {
  loaded_ = true;
  delete loading_;
  loading_ = nullptr;
  if (items.empty()) {
    auto* none = body_line(body_, _(QStringLiteral("car_parts_catalog_no_results")));
    none->setObjectName(QStringLiteral("no_results_lbl"));
    ui_style::set_text_color(none, ColorPair(kMuted));
    body_column_->insertWidget(0, none);
    return;
  }
  auto* grid_frame = new QWidget(body_);
  grid_frame->setObjectName(QStringLiteral("grid"));
  grid_ = new QGridLayout(grid_frame);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(12);
  for (int c = 0; c < look_.columns; ++c) grid_->setColumnStretch(c, 1);
  body_column_->insertWidget(0, grid_frame);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const QString caption = car_parts::caption_text(items[i].find(look_.name_field));
    if (!caption.isEmpty()) add_card(i, caption, items[i]);
  }
}

void CatalogGridWindow::add_card(int index, const QString& caption, const json::Value& record) {
  auto* card = new QFrame(grid_->parentWidget());
  card->setObjectName(QStringLiteral("grid_card"));
  card->setProperty(kCardIndex, index);
  ui_style::style_panel(card, ColorPair("white", "#242424"), 10, ColorPair("#e2e4e7", "#3a3a3a"),
                        1);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(4, 10, 4, 0);
  column->setSpacing(4);
  auto* picture = new QLabel(look_.placeholder, card);
  picture->setObjectName(QStringLiteral("card_picture"));
  QFont glyph = picture->font();
  glyph.setPointSize(26);
  picture->setFont(font_fitting_height(glyph, look_.placeholder, look_.picture_side));
  picture->setFixedSize(look_.picture_side, look_.picture_side);
  picture->setAlignment(Qt::AlignCenter);
  column->addWidget(picture, 0, Qt::AlignHCenter);
  auto* name =
      new CardName(card, caption, cairo_font(look_.name_font, look_.name_bold), look_.name_wrap);
  name->setObjectName(QStringLiteral("card_name"));
  column->addWidget(name, 0, Qt::AlignHCenter);
  QList<QWidget*> clickable = {card, picture, name};
  if (look_.years) {
    const QString years = car_parts::years_text(record.find(QStringLiteral("year_from")),
                                                record.find(QStringLiteral("year_to")));
    if (!years.isEmpty()) {
      auto* line = new ArabicLabel(card, years);
      line->setObjectName(QStringLiteral("years_label"));
      line->setFont(cairo_font(10));
      line->setAlignment(Qt::AlignCenter);
      ui_style::set_text_color(line, ColorPair(kMuted));
      column->addWidget(line);
      clickable << line;
    } else {
      column->addSpacing(8);
    }
  }
  column->addSpacing(10);
  for (QWidget* w : clickable) {
    w->setCursor(Qt::PointingHandCursor);
    w->setProperty(kCardIndex, index);
    w->installEventFilter(this);
  }
  grid_->addWidget(card, index / look_.columns, index % look_.columns);
  cards_[index] = {caption, record};

  const QString url = car_parts::record_value_text(record.find(look_.image_field));
  const QString scheme = QUrl(url).scheme().toLower();
  CloudSyncManager* manager = page_ ? page_->cloud_manager() : nullptr;
  if (url.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
      !manager)
    return;
  page_->card_pictures().load(picture, manager->request_context().picture_session, url,
                              QSize(56, 56), true);
}

bool CatalogGridWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const auto card = cards_.find(watched->property(kCardIndex).toInt());
    if (card != cards_.end()) {
      // A copy: the click may close this window.
      const auto [caption, record] = card->second;
      on_click_(caption, record);
      return true;
    }
  }
  return ModalWindow::eventFilter(watched, event);
}

}  // namespace pos
