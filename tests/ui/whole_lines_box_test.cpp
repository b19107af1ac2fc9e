// The box of wrapped names: the lines it fits its lower edge to are the lines on screen, read
// from the ink of each name as it is drawn, whatever the text, its script and the box's width.
#include "ui/whole_lines_box.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "support/widget_test_util.h"
#include "ui/fonts.h"

namespace pos::test {
namespace {

struct Case {
  const char* name;
  const char* text;
  bool rtl;
  int point_size;
  int box_width;
};

const Case kCases[] = {
    {"English, roomy", "Refrigerated display cabinet, stainless steel, four glass doors", false, 13,
     380},
    {"English, narrow", "Refrigerated display cabinet, stainless steel, four glass doors", false,
     13, 250},
    {"French, small font",
     "Réfrigérateur-congélateur à portes vitrées, acier inoxydable, quatre étagères réglables",
     false, 11, 300},
    {"Arabic", "خزانة عرض مبردة من الفولاذ المقاوم للصدأ بأربعة أبواب زجاجية وأرفف قابلة للتعديل",
     true, 13, 320},
    {"one long word", "CABINET-6139876543230-STAINLESS-FOURDOORS-REFRIGERATED", false, 13, 260},
};

// The box as the sale windows build it: rows of a wrapped name beside a figure.
struct Box {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  WholeLinesBox* box = nullptr;
  std::vector<QLabel*> names;

  explicit Box(const Case& c) {
    auto* column = new QVBoxLayout(window.get());
    box = new WholeLinesBox(window.get());
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFixedSize(c.box_width, 170);
    auto* rows = new QWidget(box);
    auto* lines = new QVBoxLayout(rows);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
      auto* row = new QWidget(rows);
      auto* line = new QHBoxLayout(row);
      line->setDirection(c.rtl ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight);
      line->setContentsMargins(4, 2, 4, 2);
      auto* name = new QLabel(QString::fromUtf8(c.text), row);
      name->setFont(cairo_font(c.point_size));
      name->setWordWrap(true);
      name->setAlignment((c.rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
      line->addWidget(name, 1);
      auto* figure = new QLabel(QStringLiteral("1,250,000.00"), row);
      figure->setFont(cairo_font(12, true));
      line->addWidget(figure);
      lines->addWidget(row);
      names.push_back(name);
    }
    lines->addStretch(1);
    box->setWidget(rows);
    column->addWidget(box);
    column->addStretch(1);
    window->resize(c.box_width + 40, 400);
    window->show();
    flush_events();
  }
};

// The rows of a picture that hold ink: a pixel away from the picture's ground colour.
struct Ink {
  QImage picture;
  QRgb ground;

  explicit Ink(const QImage& image) : picture(image.convertToFormat(QImage::Format_RGB32)) {
    ground = picture.pixel(0, 0);
  }
  bool at(int x, int y) const {
    const QRgb p = picture.pixel(x, y);
    return std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground)) +
               std::abs(qBlue(p) - qBlue(ground)) >
           90;
  }
  // Ink in row `y` between the columns `from` and `to` (not included).
  bool in_row(int y, int from, int to) const {
    for (int x = std::max(0, from); x < std::min(to, picture.width()); ++x)
      if (at(x, y)) return true;
    return false;
  }
  bool in_row(int y) const { return in_row(y, 0, picture.width()); }
};

// Every line the box gives for a name holds ink of its own, across its width and nowhere beside
// it, and no ink of the name lies outside its lines.
void expect_lines_on_the_ink(QLabel* name) {
  const QList<QRect> lines = WholeLinesBox::label_lines(name);
  ASSERT_GE(lines.size(), 2) << "the name does not wrap";
  const Ink ink(name->grab().toImage());
  ASSERT_LE(lines.back().bottom(), name->height() - 1) << "the label is shorter than its lines";
  for (int i = 1; i < lines.size(); ++i)
    EXPECT_GE(lines[i].top(), lines[i - 1].bottom()) << "lines " << i - 1 << " and " << i;
  for (int y = 0; y < name->height(); ++y) {
    if (!ink.in_row(y)) continue;
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [y](const QRect& l) { return y >= l.top() && y <= l.bottom(); });
    ASSERT_NE(line, lines.end()) << "ink at row " << y << " is in no line";
    // Nothing drawn beside the line's own text.
    EXPECT_FALSE(ink.in_row(y, 0, line->left() - 1)) << "row " << y;
    EXPECT_FALSE(ink.in_row(y, line->right() + 2, name->width())) << "row " << y;
  }
  for (const QRect& line : lines) {
    int inked = 0;
    for (int y = line.top(); y <= line.bottom(); ++y) inked += ink.in_row(y) ? 1 : 0;
    EXPECT_GE(inked, line.height() / 4)
        << "a line at " << line.top() << "-" << line.bottom() << " holds no text";
    // Its text reaches both its ends: its first and last columns hold ink.
    bool first = false, last = false;
    for (int y = line.top(); y <= line.bottom(); ++y) {
      first = first || ink.in_row(y, line.left() - 1, line.left() + 3);
      last = last || ink.in_row(y, line.right() - 3, line.right() + 2);
    }
    EXPECT_TRUE(first && last) << "a line at " << line.top() << " is wider than its text";
  }
}

// The names as the box opens, and one given a text twice as long afterwards.
TEST(WholeLinesBox, ItsLinesAreWhereTheNamesInkIs) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Box shown(c);
    for (QLabel* name : shown.names) expect_lines_on_the_ink(name);
    QLabel* renamed = shown.names.front();
    const int lines = static_cast<int>(WholeLinesBox::label_lines(renamed).size());
    renamed->setText(renamed->text() + QLatin1Char(' ') + renamed->text());
    flush_events();
    SCOPED_TRACE("a longer text");
    EXPECT_GT(WholeLinesBox::label_lines(renamed).size(), lines);
    expect_lines_on_the_ink(renamed);
  }
}

// As it opens and scrolled to its end, its edges cut no line of a name.
TEST(WholeLinesBox, NoLineIsCutAtItsEdges) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Box shown(c);
    QWidget* view = shown.box->viewport();
    const auto cut = [&] {
      int count = 0;
      for (QLabel* name : shown.names)
        for (const QRect& line : WholeLinesBox::label_lines(name)) {
          const QRect at = line.translated(name->mapTo(view, QPoint()));
          const bool inside = at.top() >= 0 && at.bottom() < view->height();
          const bool outside = at.bottom() < 0 || at.top() >= view->height();
          if (!inside && !outside) ++count;
        }
      return count;
    };
    ASSERT_GT(shown.box->widget()->height(), view->height()) << "the box does not scroll";
    EXPECT_EQ(cut(), 0) << "as it opens";
    shown.box->verticalScrollBar()->setValue(shown.box->verticalScrollBar()->maximum());
    flush_events();
    EXPECT_EQ(cut(), 0) << "scrolled to its end";
  }
}

}  // namespace
}  // namespace pos::test
