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

#include "app/appearance.h"
#include "support/layout_audit.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

// The strongest contrast inside the indicator's square against the page around the control.
double indicator_contrast(QAbstractButton* button, QStyle::SubElement indicator) {
  const QImage picture = button->grab().toImage();
  const QColor page = picture.pixelColor(picture.width() - 1, 0);
  QStyleOptionButton option;
  option.initFrom(button);
  const QRect square = button->style()->subElementRect(indicator, &option, button) & picture.rect();
  double best = 1.0;
  for (int y = square.top(); y <= square.bottom(); ++y)
    for (int x = square.left(); x <= square.right(); ++x)
      best = std::max(best, contrast_ratio(picture.pixelColor(x, y), page));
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
