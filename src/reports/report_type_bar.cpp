#include "reports/report_type_bar.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "core/translator.h"
#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos::reports {

ReportTypeBar::ReportTypeBar(QWidget* parent, bool is_ltr, std::span<const SubReport> types,
                             const QString& chosen, int button_width,
                             const RegisterScale& register_scale)
    : QWidget(parent) {
  setObjectName(QStringLiteral("type_bar"));
  auto* row = new QHBoxLayout(this);
  row->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  row->setContentsMargins(0, 5, 0, 5);
  row->setSpacing(10);
  for (const SubReport& type : types) {
    const QString value = QString::fromLatin1(type.value);
    auto* b = new QPushButton(ui::caption(_(QString::fromLatin1(type.caption))), this);
    b->setObjectName(value);
    b->setFont(cairo_font(13, true));
    ui_style::hold_height(b, 35);
    // At least the drawn width; a longer caption widens its button rather than being cut.
    b->setMinimumWidth(button_width);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    b->setCursor(Qt::PointingHandCursor);
    // A scanner's Enter must never press a report button.
    b->setAutoDefault(false);
    const bool active = value == chosen;
    // The others are white on the light page and as dark as the dark one.
    ui_style::style_button(
        b, active ? ColorPair(kAccentColor) : ColorPair("white", ui_style::kSoftButton.dark),
        active ? ColorPair("#5a0bbd") : ColorPair("#e8e8e8", ui_style::kSoftButtonHover.dark),
        active ? ColorPair("white") : ui_style::kSoftButtonText, 8);
    connect(b, &QPushButton::clicked, this, [this, value] { emit type_chosen(value); });
    buttons_.push_back(b);
    active_.push_back(active);
    row->addWidget(b);
    if (register_scale) register_scale(b, 35, std::nullopt, 13, true);
  }
  row->addStretch(1);
}

QPushButton* ReportTypeBar::active_button() const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (active_[i]) return buttons_[i];
  }
  return buttons_.empty() ? nullptr : buttons_.front();
}

}  // namespace pos::reports
