#include "support/reading_order.h"

#include <QFont>
#include <QGlyphRun>
#include <QRectF>
#include <QTextLayout>
#include <QTextOption>

namespace pos::test {

namespace {

// The middle of the first character of `at`, once laid out with the base direction `dir`.
double middle_of_first(const QString& shown, qsizetype at, Qt::LayoutDirection dir) {
  QTextLayout layout(shown, QFont());
  QTextOption option;
  option.setTextDirection(dir);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(100000);
  layout.endLayout();
  // Where its glyphs are drawn: a cursor position where a run of the other direction starts or
  // ends stands at either run's edge, so the edges of two cursor positions can miss the
  // character.
  QRectF drawn;
  for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(at), 1)) drawn |= run.boundingRect();
  if (!drawn.isNull()) return drawn.center().x();
  return (line.cursorToX(static_cast<int>(at)) + line.cursorToX(static_cast<int>(at) + 1)) / 2;
}

}  // namespace

::testing::AssertionResult reads_in_order(const QString& shown, const QStringList& parts,
                                          bool rtl) {
  const std::pair<Qt::LayoutDirection, const char*> bases[] = {
      {Qt::LeftToRight, "left to right"},
      {Qt::RightToLeft, "right to left"},
      {Qt::LayoutDirectionAuto, "by its first strong letter"}};
  for (const auto& [dir, name] : bases) {
    double previous = 0;
    qsizetype from = 0;
    for (int i = 0; i < parts.size(); ++i) {
      // Each part after the one before it: a line's clock ("[10:27:03]") or a count may hold the
      // same digits as a date's day further on.
      const qsizetype at = shown.indexOf(parts[i], from);
      if (at < 0) {
        return ::testing::AssertionFailure()
               << "no \"" << parts[i].toStdString() << "\" after the parts before it in \""
               << shown.toStdString() << "\"";
      }
      from = at + parts[i].size();
      const double x = middle_of_first(shown, at, dir);
      if (i > 0 && (rtl ? x >= previous : x <= previous)) {
        return ::testing::AssertionFailure()
               << "laid out " << name << ", \"" << parts[i].toStdString() << "\" stands "
               << (rtl ? "right" : "left") << " of \"" << parts[i - 1].toStdString()
               << "\" wrongly in \"" << shown.toStdString() << "\"";
      }
      previous = x;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace pos::test
