// Controls in the program's look, light and dark: what marks them stands out from the page they
// are drawn on.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/appearance.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

double luminance(const QColor& c) {
  const auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast inside the indicator's square against the page around the control.
double indicator_contrast(QAbstractButton* button, QStyle::SubElement indicator) {
  const QImage picture = button->grab().toImage();
  const QColor page = picture.pixelColor(picture.width() - 1, 0);
  QStyleOptionButton option;
  option.initFrom(button);
  const QRect square = button->style()->subElementRect(indicator, &option, button) &
                       picture.rect();
  double best = 1.0;
  for (int y = square.top(); y <= square.bottom(); ++y)
    for (int x = square.left(); x <= square.right(); ++x)
      best = std::max(best, contrast(picture.pixelColor(x, y), page));
  return best;
}

// An unchecked radio button and check box in the dark mode: their ring reads against the page
// (Fusion's own ring is the page's colour darkened, lost on the near-black page).
TEST(DarkControls, AnUncheckedIndicatorStandsOutFromTheDarkPage) {
  {
    app::apply_appearance(QStringLiteral("dark"));
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* radio = new QRadioButton(QStringLiteral("Cash"));
    auto* box = new QCheckBox(QStringLiteral("Print"));
    column->addWidget(radio);
    column->addWidget(box);
    page.show();
    flush_events();
    EXPECT_GE(indicator_contrast(radio, QStyle::SE_RadioButtonIndicator), 3.0);
    EXPECT_GE(indicator_contrast(box, QStyle::SE_CheckBoxIndicator), 3.0);
  }
  app::apply_appearance(QStringLiteral("light"));
}

}  // namespace
}  // namespace pos::test
