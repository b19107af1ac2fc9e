// Names wrap to their width and are cut, with an ellipsis, past the lines they may take.
#include "ui/elided_label.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "support/layout_audit.h"
#include "support/widget_test_util.h"
#include "ui/fonts.h"

namespace pos {
namespace {

// Checks elide_to_lines on plain strings, measuring every returned line with the metrics of the
// font it was given, then puts an ElidedLabel too narrow for its name in a shown window. There the
// layout audit must find nothing, while tooltip and full_text still give the uncut name.
TEST(ElidedLabel, WrapsToTheWidthAndCutsPastTheLastLine) {
  const QFont font = cairo_font(13, true);
  const QFontMetrics fm(font);
  const QString long_name = QStringLiteral(
      "Natural orange juice, no added sugar, family bottle of one and a half litres");
  struct Case {
    QString text;
    int lines;
    bool cut;
  };
  const Case cases[] = {
      {QStringLiteral("Bread"), 2, false},
      {long_name, 2, true},
      {long_name, 1, true},
      {QString::fromUtf8("عصير برتقال طبيعي بدون سكر مضاف عبوة عائلية لتر ونصف"), 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const QString shown = elide_to_lines(c.text, font, 140, c.lines);
    const QStringList lines = shown.split(QLatin1Char('\n'));
    // An upper bound, not an exact count: "Bread" may take two lines but fills one.
    EXPECT_LE(lines.size(), c.lines);
    for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), 140);
    // Only the single character U+2026 counts; three full stops would not.
    EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut);
    if (!c.cut) {
      EXPECT_EQ(shown, c.text);
    }
  }
}

TEST(ElidedLabel, ShownInANarrowPlaceItPassesTheAuditAndKeepsTheWholeNameAsTooltip) {
  QWidget window;
  window.resize(300, 200);
  const QString name = QStringLiteral("Natural orange juice, no added sugar, family bottle 1.5 l");
  auto* label = new ElidedLabel(name, 2, &window);
  // Set before the geometry, whose height is worked out from label->font(); in the other order the
  // two lines would be measured in another font.
  label->setFont(cairo_font(13, true));
  // Narrow, and as tall as its two lines.
  label->setGeometry(10, 10, 120, 2 * QFontMetrics(label->font()).height());
  ASSERT_TRUE(test::show_on_screen(&window, test::kAuditSizes[1], false));
  EXPECT_TRUE(test::audit_layout(&window).isEmpty())
      << test::audit_layout(&window).join('\n').toStdString();
  EXPECT_EQ(label->toolTip(), name);
  EXPECT_EQ(label->full_text(), name);
}

}  // namespace
}  // namespace pos
