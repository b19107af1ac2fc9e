#include "car_parts/part_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos {

namespace {
constexpr int kPictureSide = 56;
}

PartCard::PartCard(QWidget* parent, const car_parts::CatalogPart& part, bool is_ltr)
    : QFrame(parent), part_(part) {
  setObjectName(QStringLiteral("part_card"));
  ui_style::style_panel(this, ColorPair("white", "#242424"), 12);
  const Qt::Alignment start = is_ltr ? Qt::AlignLeft : Qt::AlignRight;

  picture_ = new QLabel(QStringLiteral("📦"), this);
  picture_->setObjectName(QStringLiteral("part_picture"));
  QFont emoji = picture_->font();
  emoji.setPointSize(22);
  picture_->setFont(font_fitting_height(emoji, picture_->text(), kPictureSide));
  picture_->setFixedSize(kPictureSide, kPictureSide);
  picture_->setAlignment(Qt::AlignCenter);

  auto* text = new QWidget(this);
  auto* column = new QVBoxLayout(text);
  column->setContentsMargins(0, 10, 0, 10);
  column->setSpacing(2);
  auto* title = new ArabicLabel(text, part.name);
  title->setObjectName(QStringLiteral("part_title"));
  title->setFont(cairo_font(14, true));
  title->setAlignment(start | Qt::AlignVCenter);
  title->setWordWrap(true);
  column->addWidget(title);
  const QString subtitle_text = car_parts::part_subtitle(part);
  if (!subtitle_text.isEmpty()) {
    auto* subtitle = new ArabicLabel(text, subtitle_text);
    subtitle->setObjectName(QStringLiteral("part_subtitle"));
    subtitle->setFont(cairo_font(11));
    subtitle->setAlignment(start | Qt::AlignVCenter);
    subtitle->setWordWrap(true);
    ui_style::set_text_color(subtitle, ColorPair("#95a5a6"));
    column->addWidget(subtitle);
  }

  use_button_ = new QPushButton(ui::caption(_(QStringLiteral("car_parts_catalog_use_btn"))), this);
  use_button_->setObjectName(QStringLiteral("use_part_btn"));
  use_button_->setFont(cairo_font(12, true));
  use_button_->setMinimumWidth(150);
  ui_style::style_button(use_button_, ColorPair("#720eec"), ColorPair("#5a0bb9"));
  ui_style::hold_height(use_button_, 34);
  apply_text_direction(use_button_);
  connect(use_button_, &QPushButton::clicked, this, [this] {
    if (!busy_) emit use_requested();
  });

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  const auto add_picture = [&] {
    row->addSpacing(10);
    row->addWidget(picture_, 0, Qt::AlignVCenter);
    row->addSpacing(10);
  };
  const auto add_button = [&] {
    row->addSpacing(10);
    row->addWidget(use_button_, 0, Qt::AlignVCenter);
    row->addSpacing(10);
  };
  if (is_ltr) {
    add_picture();
    row->addWidget(text, 1);
    add_button();
  } else {
    add_button();
    row->addWidget(text, 1);
    add_picture();
  }
}

void PartCard::set_busy(bool busy) {
  busy_ = busy;
  use_button_->setEnabled(!busy);
  use_button_->setText(ui::caption(_(busy ? QStringLiteral("car_parts_catalog_loading")
                                          : QStringLiteral("car_parts_catalog_use_btn"))));
}

}  // namespace pos
