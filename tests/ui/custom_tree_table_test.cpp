/*
 * Builds real tables, shows them at exact pixel sizes and reads back header geometry, column
 * weights, selection and grabbed pixels. A test usually fills its table through heading, column
 * and insert and then calls show, which runs the layout that the geometry checks rely on; many
 * later changes are followed by processEvents before they are read. Header dividers get hand-made
 * mouse events with screen positions, while cells get QTest clicks on the body's viewport. The
 * same sums return throughout: a table is as wide as its columns, 8 pixels per divider and 18 for
 * the scroll bar, and default rows stand 37 pixels apart.
 */
#include "ui/custom_tree_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>

#include "support/layout_audit.h"
#include "ui/tree_table_parts.h"
#include "ui_test_util.h"

namespace pos {
namespace {

using Table = std::unique_ptr<CustomTreeTable>;

// Light mode is set each time because colours are compared and the mode is shared by the whole
// process. The table has no parent, so the returned pointer is its only owner.
Table make_table(const QStringList& columns, const TableOptions& options = {}) {
  set_appearance_mode("light");
  return std::make_unique<CustomTreeTable>(nullptr, columns, options);
}

// Also used on a table already shown, to give it another size.
void show(CustomTreeTable& table, int width, int height) {
  table.resize(width, height);
  table.show();
  // Two passes, because handling the resize and show events can post further layout work that the
  // first pass may leave waiting.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// The rectangle is in viewport coordinates, the same as those of the grabbed images and the
// clicks. The column counts shown columns, and for every column but the last the width includes
// the 8-pixel gap that follows it.
QRect cell_rect(CustomTreeTable& table, int row, int col) {
  return table.body()->visualRect(table.model()->index(row, col));
}

// Grabs the viewport anew on each call, so it shows the present state; code that reads many pixels
// should take one image and reuse it.
QColor pixel(CustomTreeTable& table, QPoint at) {
  return table.body()->viewport()->grab().toImage().pixelColor(at);
}

// Only the screen position varies and the local one stays fixed, so a drag can be seen only
// through screen coordinates. The event goes straight to the given widget, which lets a test send
// a motion to a divider that was not pressed.
void send_mouse(QWidget* widget, QEvent::Type type, double screen_x,
                Qt::MouseButtons held = Qt::LeftButton) {
  const QPointF local(2, 5);
  QMouseEvent event(type, local, QPointF(screen_x, 5), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST(CustomTreeTableLayout, EmptyTableHasAnEmptyHeaderAndNoRows) {
  Table table = make_table({"name", "qty", "price"});
  EXPECT_EQ(table->headers_frame()->height(), 36);
  // The header keeps its full height even while it holds no labels.
  EXPECT_TRUE(table->headers_frame()->children().isEmpty());
  EXPECT_TRUE(table->get_children().isEmpty());
  EXPECT_TRUE(table->selection().isEmpty());
  EXPECT_EQ(table->focus(), "");
  // Every column is displayed until a width of 0 or the option says otherwise.
  EXPECT_EQ(table->get_option("displaycolumns"), (QStringList{"name", "qty", "price"}));
}

TEST(CustomTreeTableLayout, ColumnsShareTheWidthByWeightAndRowsStandUnderTheirHeaders) {
  Table table = make_table({"a", "b"});
  table->heading("a", "A");
  table->heading("b", "B");
  table->column("a", 100);
  table->column("b", 300);
  table->insert({"x", "y"});
  // Leaves exactly 400 pixels for weights that add up to 400, so here one unit of weight is one
  // pixel.
  show(*table, 100 + 300 + 8 + 18, 200);

  const QList<QLabel*> labels = table->header_labels();
  ASSERT_EQ(labels.size(), 2);
  ASSERT_EQ(table->header_dividers().size(), 1);
  EXPECT_EQ(labels[0]->text(), "A");
  EXPECT_EQ(labels[0]->geometry(), QRect(0, 0, 100, 36));
  EXPECT_EQ(table->header_dividers()[0]->geometry(), QRect(100, 0, 8, 36));
  // The second label starts after the first column and its divider: 100 + 8.
  EXPECT_EQ(labels[1]->geometry(), QRect(108, 0, 300, 36));
  EXPECT_EQ(table->header_spacer()->geometry(), QRect(408, 0, 18, 36));
  EXPECT_EQ(labels[0]->font().family(), "Cairo");
  EXPECT_TRUE(labels[0]->font().bold());
  // The scroll bar takes the spacer's place, so the cells line up with the labels.
  EXPECT_EQ(table->body()->verticalScrollBar()->width(), 18);
  EXPECT_EQ(cell_rect(*table, 0, 0).x(), 0);
  EXPECT_EQ(cell_rect(*table, 0, 1).x(), 108);
  EXPECT_EQ(cell_rect(*table, 0, 1).width(), 300);

  // Narrower: both shrink by the same factor.
  show(*table, 200 + 8 + 18, 200);
  // The columns now share 200 pixels for a total weight of 400, so each gets half its weight: 50
  // and 150. The second cell then starts at 50 + 8 = 58.
  EXPECT_EQ(labels[0]->width(), 50);
  EXPECT_EQ(labels[1]->width(), 150);
  EXPECT_EQ(cell_rect(*table, 0, 1).x(), 58);
}

// Columns weighted by the widths their texts need show every cell and heading whole at that
// width; a long heading allowed a second line wraps there, in a header grown to hold both lines,
// where one line would cut it.
TEST(CustomTreeTableLayout, ColumnsWeightedByTheirTextsShowThemWhole) {
  const QString amount_heading = QString::fromUtf8("Montant du paiement");
  const QString name = QString::fromUtf8("Ordinateur (Directeur Général)");
  for (const int lines : {2, 1}) {
    SCOPED_TRACE(lines);
    TableOptions options;
    options.heading_lines = lines;
    Table table = make_table({"amount", "name"}, options);
    table->heading("amount", amount_heading);
    table->heading("name", "Name");
    table->insert({"1,500.00", name});
    // A column must hold the wider of its heading and its value. The heading's width is asked of
    // the table itself, as it depends on how many lines that table allows.
    const int amount = std::max(table->heading_width_for(amount_heading),
                                table->cell_width_for(QStringLiteral("1,500.00")));
    const int named = std::max(table->heading_width_for("Name"), table->cell_width_for(name));
    table->column("amount", amount);
    table->column("name", named);
    // The width is the exact sum with no pixel to spare, so a measurement that is too small would
    // show up as a cut text.
    show(*table,
         amount + named + CustomTreeTable::DIVIDER_PX + CustomTreeTable::SCROLLBAR_COMPENSATE_PX,
         300);
    EXPECT_EQ(test::cut_cells(table.get()), QStringList());
    EXPECT_EQ(test::cut_headings(table.get()), QStringList());
    const QLabel* heading = table->header_labels()[0];
    // A wrapped heading holds its line break in the label's text, so two lines mean one break.
    EXPECT_EQ(heading->text().count('\n'), lines - 1);
    EXPECT_GE(table->headers_frame()->height(),
              lines * QFontMetrics(heading->font()).lineSpacing());
    if (lines == 2) {
      // The same widths with one line for the headings: the column of figures keeps its long
      // heading whole on that line, and the name gives way.
      TableOptions one_line;
      // Default options allow a single heading line.
      Table narrow = make_table({"amount", "name"}, one_line);
      narrow->heading("amount", amount_heading);
      narrow->heading("name", "Name");
      narrow->insert({"1,500.00", name});
      narrow->column("amount", amount);
      narrow->column("name", named);
      // Given the same total width as the two-line table, so only the number of heading lines
      // differs.
      show(*narrow, table->width(), 300);
      EXPECT_EQ(test::cut_headings(narrow.get()), QStringList());
      // Each cut cell is reported as its column, a colon and the whole text.
      EXPECT_EQ(test::cut_cells(narrow.get()), QStringList{"name: " + name});
    }
  }
}

// Short of room, a column of dates or amounts keeps what its widest value needs and the name
// gives way, whatever their weights; after a longer amount comes in and after a larger font too.
TEST(CustomTreeTableLayout, DatesAndAmountsStayWholeWhereTheNameGivesWay) {
  Table table = make_table({"date", "name", "amount"});
  for (const QString& c : table->columns()) table->heading(c, c);
  const QString name = QString::fromUtf8("Entreprise Nour de Distribution Alimentaire");
  const QString first = table->insert({"2026-12-29 16:32:05", name, "1,440.00"});
  table->insert({"2026-01-02 10:00:00", "Tea", "12.00"});
  // Room for 130 pixels a column at equal weights, which is too little for the long name.
  show(*table, 3 * 130 + 2 * CustomTreeTable::DIVIDER_PX + CustomTreeTable::SCROLLBAR_COMPENSATE_PX,
       200);
  // The columns named in the second argument are left out of the report. The next check, without
  // that argument, shows that the name is indeed the one cut.
  EXPECT_EQ(test::cut_cells(table.get(), {"name"}), QStringList());
  EXPECT_EQ(test::cut_cells(table.get()), QStringList{"name: " + name});

  // The new amount needs more room than the one the column was first measured for, so the width
  // has to follow a changed value as well as an inserted one.
  table->item(first, QVariantList{"2026-12-29 16:32:05", name, "1,234,567.89"});
  QCoreApplication::processEvents();
  EXPECT_EQ(test::cut_cells(table.get(), {"name"}), QStringList());

  // The arguments are row height, cell font size and heading font size. Both texts grow here, so
  // cells and headings are checked again.
  table->apply_live_scale(40, 14, 14);
  QCoreApplication::processEvents();
  EXPECT_EQ(test::cut_cells(table.get(), {"name"}), QStringList());
  EXPECT_EQ(test::cut_headings(table.get()), QStringList());
}

// Figures of every shape, measured for the whole list without being shaped, are never drawn cut
// in the width they got.
TEST(CustomTreeTableLayout, FiguresOfAnyShapeFitTheWidthTheyAreGiven) {
  const QStringList figures{
      "1,111.11",   "7.77",   "-4/4",         "44:44:44",
      "(9,999.99)", "0.01 %", "1,440.00 DZD", QString::fromUtf8("١٬٤٤٠٫٠٠ دج"),
      "WAVE 1"};
  // Several sizes, since the measured widths depend on the font.
  for (const int font_size : {9, 11, 15, 21}) {
    SCOPED_TRACE(font_size);
    TableOptions options;
    options.font_size = font_size;
    Table table = make_table({"figure", "name"}, options);
    // Eighty letters overfill the name column, so the figure column is pressed down to the width
    // it was measured to need.
    for (const QString& figure : figures) table->insert({figure, QString(80, 'n')});
    show(*table, 400, 400);
    EXPECT_EQ(test::cut_cells(table.get(), {"name"}), QStringList());
  }
}

TEST(CustomTreeTableLayout, HidingAColumnRebuildsHeaderAndRows) {
  Table table = make_table({"c0", "c1", "c2", "c3", "c4"});
  for (const QString& c : table->columns()) table->heading(c, c.toUpper());
  const QString id = table->insert({"0", "1", "2", "3", "4"});
  show(*table, 426, 200);
  ASSERT_EQ(table->header_labels().size(), 5);
  // A width of 0 takes the column out of the display.
  table->column("c4", 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(table->header_labels().size(), 4);
  EXPECT_EQ(table->header_dividers().size(), 3);
  // The model counts shown columns only, so column numbers passed to cell_rect shift when a column
  // before them is hidden.
  EXPECT_EQ(table->model()->columnCount(), 4);
  // QRect::right() is the last pixel inside, so 425 is the edge of a table 426 wide.
  EXPECT_EQ(table->header_spacer()->geometry().right(), 425);
  EXPECT_EQ(table->get_option("displaycolumns"), (QStringList{"c0", "c1", "c2", "c3"}));
  // The row keeps the hidden column's value; only the display loses it.
  EXPECT_EQ(table->item(id).values.size(), 5);
}

TEST(CustomTreeTableResize, DraggingADividerMovesWidthForTheTableLife) {
  Table table = make_table({"a", "b", "c"});
  for (const QString& c : table->columns()) table->heading(c, c);
  // The same as the default weight, so the three columns start out equal.
  table->column("c", 100);
  // Three columns of 200 pixels each.
  show(*table, 600 + 16 + 18, 200);
  // The divider between a and b: dragging it moves width between these two and leaves c alone.
  QWidget* divider = table->header_dividers()[0];

  // The press records the starting position and the left column's width, and later motions are
  // measured against them.
  send_mouse(divider, QEvent::MouseButtonPress, 1000);
  ASSERT_TRUE(table->resize_state().has_value());
  EXPECT_EQ(table->resize_state()->ref_w_px, 200);
  // 500 pixels to the right would be 250 units of weight, more than b has. The pair's total of 200
  // is kept and b stops at 20, leaving a at 180.
  send_mouse(divider, QEvent::MouseMove, 1500);  // clamps at 180 / 20
  send_mouse(divider, QEvent::MouseMove, 1050);  // measured from the press again
  // 50 pixels from the press at 2 pixels a unit are 25 units, so 100 and 100 become 125 and 75.
  // Counting from the clamped 180 would give another result.
  EXPECT_DOUBLE_EQ(table->model()->column_width("a"), 125);
  EXPECT_DOUBLE_EQ(table->model()->column_width("b"), 75);
  EXPECT_DOUBLE_EQ(table->model()->column_width("c"), 100);
  EXPECT_EQ(table->header_labels()[0]->width(), 250);
  EXPECT_EQ(table->header_labels()[1]->width(), 150);
  send_mouse(divider, QEvent::MouseButtonRelease, 1050, Qt::NoButton);
  EXPECT_FALSE(table->resize_state().has_value());
  // The event still says the left button is held, but the release has ended the drag, so nothing
  // may move.
  send_mouse(divider, QEvent::MouseMove, 1200);
  EXPECT_DOUBLE_EQ(table->model()->column_width("a"), 125);

  // A motion from another divider than the pressed one does nothing.
  send_mouse(divider, QEvent::MouseButtonPress, 1000);
  send_mouse(table->header_dividers()[1], QEvent::MouseMove, 1100);
  EXPECT_DOUBLE_EQ(table->model()->column_width("b"), 75);
  send_mouse(divider, QEvent::MouseButtonRelease, 1000, Qt::NoButton);

  // Headings, new rows and a change of displayed columns keep the dragged widths.
  table->heading("a", "A2");
  table->insert({"1", "2", "3"});
  QCoreApplication::processEvents();
  EXPECT_EQ(table->header_labels()[0]->width(), 250);
  // The cell's rectangle includes the gap of 8 after it, while the label's does not.
  EXPECT_EQ(cell_rect(*table, 0, 0).width(), 250 + 8);
  table->set_option("displaycolumns", {"a", "b", "c"});
  QCoreApplication::processEvents();
  EXPECT_EQ(table->header_labels()[1]->width(), 150);
  EXPECT_EQ(cell_rect(*table, 0, 1).width(), 150 + 8);
}

TEST(CustomTreeTableCells, ButtonCellsKeepTheirColoursWhenTheRowIsSelected) {
  TableOptions options;
  options.selectable = true;
  Table table = make_table({"name", "act"}, options);
  // The column is made a button column before the row is inserted.
  table->set_column_button("act", "#2ecc71", "#27ae60", "white");
  table->insert({"tea", ""});
  show(*table, 426, 200);

  const QRect act = cell_rect(*table, 0, 1);
  const QRect name = cell_rect(*table, 0, 0);
  const QPoint button_centre = act.center();
  EXPECT_EQ(pixel(*table, button_centre), QColor("#2ecc71"));
  // 35-pixel rows give 23-pixel buttons.
  EXPECT_EQ(pixel(*table, button_centre + QPoint(0, -10)), QColor("#2ecc71"));
  // A button 23 pixels high reaches 11 pixels up from its centre, so 10 up is still button and 13
  // up is the row's own background.
  EXPECT_EQ(pixel(*table, button_centre + QPoint(0, -13)), QColor("white"));
  // A point near the corner, clear of the centred text, so it reads the background and not a
  // letter.
  EXPECT_EQ(pixel(*table, name.topLeft() + QPoint(2, 3)), QColor("white"));

  // Row ids are given out in order of insertion, starting at I0.
  table->selection_set("I0");
  QCoreApplication::processEvents();
  // Selection colours the row's background, also around the button, while the button's face keeps
  // its own colour.
  EXPECT_EQ(pixel(*table, name.topLeft() + QPoint(2, 3)), QColor("#720eec"));
  EXPECT_EQ(pixel(*table, button_centre + QPoint(0, -13)), QColor("#720eec"));
  EXPECT_EQ(pixel(*table, button_centre), QColor("#2ecc71"));
  // A row of 35 pixels takes 37 in the view. The hint is asked with an empty option and index, so
  // it may depend on neither.
  EXPECT_EQ(table->body()->itemDelegate()->sizeHint({}, {}).height(), 37);
}

// The box of the text's dark pixels inside `cell`; empty when none.
QRect ink_box(const QImage& image, const QRect& cell) {
  // Starts null; uniting a null rectangle with a pixel gives just that pixel, so the box grows
  // from the first dark one. Anything darker than mid lightness counts as ink, which suits dark
  // text on a light, unselected row only.
  QRect box;
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    for (int x = cell.left(); x <= cell.right(); ++x) {
      if (image.pixelColor(x, y).lightness() < 128) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

TEST(CustomTreeTableCells, TextsSitWhereTheirAnchorSaysAndFollowNewTextsAndFonts) {
  Table table = make_table({"w", "e", "c"});
  // No width is given, so only the anchor changes. Column c gets no call at all and shows the
  // default, centred.
  table->column("w", std::nullopt, QString("w"));
  table->column("e", std::nullopt, QString("e"));
  table->insert({"HHHH", "HHHH", "HHHH"});
  // The same texts a second time, to be compared with the first row below.
  table->insert({"HHHH", "HHHH", "HHHH"});
  show(*table, 3 * 200 + 2 * 8 + 18, 200);

  struct Case {
    int col;
    const char* where;
  };
  const Case cases[] = {{0, "left"}, {1, "right"}, {2, "centre"}};
  // One image serves all three columns, so they are judged on the same paint.
  const QImage image = table->body()->viewport()->grab().toImage();
  for (const Case& c : cases) {
    // The cell less the gap that follows it.
    const QRect cell = cell_rect(*table, 0, c.col).adjusted(0, 1, c.col < 2 ? -8 : 0, -1);
    const QRect ink = ink_box(image, cell);
    ASSERT_FALSE(ink.isEmpty()) << c.where;
    const int left = ink.left() - cell.left();
    const int right = cell.right() - ink.right();
    const QLatin1String where(c.where);
    // An anchored text keeps a few pixels from its edge.
    if (where == QLatin1String("left")) {
      EXPECT_GE(left, 2);
      EXPECT_LT(left, 8);
    } else if (where == QLatin1String("right")) {
      EXPECT_GE(right, 2);
      EXPECT_LT(right, 8);
    } else {
      // Two pixels of difference are allowed, as an odd remainder and the letters' own side
      // bearings keep the margins from being equal.
      EXPECT_LE(std::abs(left - right), 2);
    }
    EXPECT_LE(std::abs((ink.top() - cell.top()) - (cell.bottom() - ink.bottom())), 3) << c.where;
    // Rows of the same texts look the same.
    EXPECT_EQ(ink_box(image, cell.translated(
                                 0, cell_rect(*table, 1, 0).top() - cell_rect(*table, 0, 0).top())),
              ink.translated(0, cell_rect(*table, 1, 0).top() - cell_rect(*table, 0, 0).top()))
        << c.where;
  }

  // The last column has no gap after it, so only the top and bottom edges are trimmed.
  const QRect first = cell_rect(*table, 0, 2).adjusted(0, 1, 0, -1);
  const QRect before = ink_box(image, first);
  // A new text is drawn as itself, not as the one the cell showed before.
  table->item("I0", QVariantList{"HHHH", "HHHH", "HHHHHHHH"});
  QCoreApplication::processEvents();
  const QRect longer = ink_box(table->body()->viewport()->grab().toImage(), first);
  // Twice the letters need not be exactly twice as wide, so one and a half times is asked for.
  EXPECT_GT(longer.width(), before.width() * 3 / 2);
  // A larger font draws larger letters.
  table->apply_live_scale(35, 16, 12);
  QCoreApplication::processEvents();
  const QRect larger = ink_box(table->body()->viewport()->grab().toImage(), first);
  EXPECT_GT(larger.height(), before.height());
  // A text with a line break is still drawn.
  table->item("I0", QVariantList{"HHHH", "HHHH", "HH\nHH"});
  QCoreApplication::processEvents();
  EXPECT_FALSE(ink_box(table->body()->viewport()->grab().toImage(), first).isEmpty());
}

// The cart's names lost their first letter against the cell's edge, and a long one was cut
// anywhere, mid-letter, at its far side.
TEST(CustomTreeTableCells, TextsKeepClearOfTheEdgesAndALongOneEndsInAnEllipsisWithATooltip) {
  const QString fits = QString::fromUtf8("حليب كامل الدسم");
  const QString long_name =
      QString::fromUtf8("عصير برتقال طبيعي بدون سكر مضاف عبوة عائلية لتر ونصف");
  for (const char* anchor : {"e", "w", "center"}) {
    SCOPED_TRACE(anchor);
    Table table = make_table({"name", "qty"});
    // By weight the name gets three quarters of the 220 pixels, 165: enough for the short text and
    // too little for the long one.
    table->column("name", 300, QString::fromLatin1(anchor));
    table->column("qty", 100);
    table->insert({fits, "1"});
    table->insert({long_name, "1"});
    // The first word of the long name on its own, used below as the measure of where that word
    // should end.
    table->insert({long_name.section(QLatin1Char(' '), 0, 0), "1"});
    show(*table, 220 + 8 + 18, 200);
    const QImage image = table->body()->viewport()->grab().toImage();
    const auto* delegate = static_cast<const TreeTableDelegate*>(table->body()->itemDelegate());
    for (int row : {0, 1}) {
      // content_rect takes the gap off the cell, leaving the area in which the text is drawn.
      const QRect cell = delegate->content_rect(cell_rect(*table, row, 0), 0).adjusted(0, 1, 0, -1);
      const QRect ink = ink_box(image, cell);
      ASSERT_FALSE(ink.isEmpty()) << row;
      EXPECT_GE(ink.left() - cell.left(), 2) << "row " << row;
      EXPECT_GE(cell.right() - ink.right(), 2) << "row " << row;
      const QModelIndex index = table->model()->index(row, 0);
      // Row 1 holds the long name, and the delegate must call that one cut and no other.
      EXPECT_EQ(delegate->is_cut(index, cell_rect(*table, row, 0)), row == 1);

      // Only the cut text has a tooltip, its whole text.
      QToolTip::hideText();
      const QPoint at = cell.center();
      // Stands for a pointer resting on the cell, without waiting for the hover delay.
      QHelpEvent help(QEvent::ToolTip, at, table->body()->viewport()->mapToGlobal(at));
      QApplication::sendEvent(table->body()->viewport(), &help);
      // A hidden tooltip reads as an empty text, so one comparison covers both rows.
      EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(),
                row == 1 ? long_name : QString());
    }
    if (QLatin1String(anchor) == QLatin1String("e")) {
      // The ellipsis stands at the Arabic text's end, the left: its first word ends at the
      // right as it does alone. The letters' upper parts tell it from the dots, which sit low.
      const auto right_of_letters = [&](int row) {
        const QRect cell =
            delegate->content_rect(cell_rect(*table, row, 0), 0).adjusted(0, 1, 0, -1);
        const QRect ink = ink_box(image, cell);
        // Only the top third of the ink is searched, so the low dots of the ellipsis cannot be
        // taken for the letters' edge.
        return ink_box(image, QRect(cell.left(), ink.top(), cell.width(), ink.height() / 3))
            .right();
      };
      EXPECT_LE(std::abs(right_of_letters(1) - right_of_letters(2)), 1);
    }
    QToolTip::hideText();
  }
}

TEST(CustomTreeTableCells, ColumnHandlersRunBeforeTheRowClickAndMayStopIt) {
  TableOptions options;
  options.selectable = true;
  Table table = make_table({"name", "act", "note"}, options);
  QStringList calls;
  table->set_column_button("act");
  table->bind_column_click("act", [&](const QString& id, const TableEvent& ev) {
    // Notes the selection as it is while the handler runs; "unselected" in the result proves that
    // the handler comes before the row click.
    calls << "act:" + id + (table->selection().isEmpty() ? ":unselected" : ":selected");
    EXPECT_FALSE(ev.global_pos.isNull() && ev.pos.isNull());
    // False lets the click go on to the row, which is then selected; the name column's handler
    // returns true and stops it there.
    return false;
  });
  table->bind_column_click("name", [&](const QString& id, const TableEvent&) {
    calls << "name:" + id;
    return true;
  });
  table->insert({"a", "x", "n"});
  table->insert({"b", "x", "n"});
  show(*table, 426, 200);

  QTest::mouseClick(table->body()->viewport(), Qt::LeftButton, {},
                    cell_rect(*table, 1, 1).center());
  EXPECT_EQ(calls, QStringList{"act:I1:unselected"});
  EXPECT_EQ(table->selection(), QStringList{"I1"});
  // Without an active window no widget has the focus, and that is accepted too.
  EXPECT_TRUE(table->body()->hasFocus() || QApplication::focusWidget() == nullptr);

  QTest::mouseClick(table->body()->viewport(), Qt::LeftButton, {},
                    cell_rect(*table, 0, 0).center());
  EXPECT_EQ(calls.back(), "name:I0");
  // The name's handler took the click, so row I0 was not selected and I1 remains.
  EXPECT_EQ(table->selection(), QStringList{"I1"});

  // The gap after a cell belongs to the row: no column handler, but the row is selected.
  const QRect name_cell = cell_rect(*table, 0, 0);
  // Two pixels inside the right edge of the cell's rectangle lie within the 8-pixel gap, past the
  // cell's content.
  QTest::mouseClick(table->body()->viewport(), Qt::LeftButton, {},
                    QPoint(name_cell.right() - 2, name_cell.center().y()));
  EXPECT_EQ(calls.size(), 2);
  EXPECT_EQ(table->selection(), QStringList{"I0"});
}

TEST(CustomTreeTableCells, NonSelectableTablesStillRunHandlers) {
  Table table = make_table({"name"});
  int clicks = 0;
  int doubles = 0;
  table->bind_column_click("name",
                           [&](const QString&, const TableEvent&) { return ++clicks, false; });
  table->bind("<Double-1>", [&](const TableEvent&) { ++doubles; });
  table->insert({"a"});
  show(*table, 300, 200);
  const QPoint at = cell_rect(*table, 0, 0).center();
  QTest::mouseClick(table->body()->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(table->body()->viewport(), Qt::LeftButton, {}, at);
  // A mouse lets go after its double click.
  QTest::mouseRelease(table->body()->viewport(), Qt::LeftButton, {}, at);
  // The double click that follows the click does not run the column handler a second time.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubles, 1);
  EXPECT_TRUE(table->selection().isEmpty());
}

TEST(CustomTreeTableCells, DoubleClickReachesOnlyRowsBuiltAfterTheBinding) {
  TableOptions options;
  options.selectable = true;
  Table table = make_table({"name"}, options);
  table->insert({"old"});
  QStringList seen;
  // value(0) gives an empty text instead of failing when nothing is selected. A binding that is
  // taken returns an id, and one for an event the table does not support returns an empty text.
  EXPECT_FALSE(
      table->bind("<Double-1>", [&](const TableEvent&) { seen << table->selection().value(0); })
          .isEmpty());
  EXPECT_TRUE(table->bind("<Button-3>", [](const TableEvent&) {}).isEmpty());
  table->insert({"new"});
  show(*table, 300, 200);
  // A double click arrives as a click and then the double click.
  auto double_click = [&](int row) {
    const QPoint at = cell_rect(*table, row, 0).center();
    QTest::mouseClick(table->body()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->body()->viewport(), Qt::LeftButton, {}, at);
    // A mouse lets go after its double click.
    QTest::mouseRelease(table->body()->viewport(), Qt::LeftButton, {}, at);
  };
  double_click(0);
  // Row I0 was inserted before the binding and so never received the handler.
  EXPECT_TRUE(seen.isEmpty());
  double_click(1);
  // The first click of the double click has selected the row.
  EXPECT_EQ(seen, QStringList{"I1"});
}

TEST(CustomTreeTableScroll, SeeScrollsTheLeastThatShowsTheRow) {
  Table table = make_table({"n"});
  for (int i = 0; i < 100; ++i) table->insert({i});
  // Before the table is laid out nothing moves and nothing fails.
  table->see("I50");
  // 36 pixels of header and 370 of body, which is exactly ten rows of 37.
  show(*table, 300, 36 + 370);
  QScrollBar* bar = table->body()->verticalScrollBar();
  const int view_h = table->body()->viewport()->height();
  ASSERT_EQ(view_h, 370);
  EXPECT_EQ(bar->value(), 0);

  table->see("I50");  // below: its bottom edge meets the view's bottom edge
  // Row 50 starts at 50 * 37 + 1 = 1851 and ends 35 further on, at 1886; less the view's 370 the
  // bar stands at 1516.
  EXPECT_EQ(bar->value(), 50 * 37 + 1 + 35 - view_h);
  // Row 45 covers 1666 to 1701, inside the view's 1516 to 1886.
  table->see("I45");  // visible: nothing moves
  EXPECT_EQ(bar->value(), 50 * 37 + 1 + 35 - view_h);
  table->see("I10");  // above: its top edge meets the view's top edge
  EXPECT_EQ(bar->value(), 10 * 37 + 1);
  // An unknown id is ignored and the bar stays where it was.
  table->see("nope");
  EXPECT_EQ(bar->value(), 10 * 37 + 1);
  // Rows inserted this very turn can be scrolled to.
  const QString last = table->insert({"last"});
  // No events are processed after the insert, so see() itself must bring the rows and the bar's
  // range up to date. The new row is number 100, giving 3701 + 35 - 370 = 3366.
  table->see(last);
  EXPECT_EQ(bar->value(), 100 * 37 + 1 + 35 - view_h);
}

TEST(CustomTreeTableScale, ApplyLiveScaleSetsRowHeightAndFonts) {
  Table table = make_table({"name", "act"});
  table->set_column_button("act");
  table->heading("name", "N");
  table->insert({"a", ""});
  show(*table, 426, 300);
  // Row height 28, cell font 9 and heading font 10.
  table->apply_live_scale(28, 9, 10);
  QCoreApplication::processEvents();
  EXPECT_EQ(table->headers_frame()->height(), 30);
  EXPECT_EQ(table->header_labels()[0]->font().pointSize(), 10);
  EXPECT_TRUE(table->header_labels()[0]->font().bold());
  // The row's 28 pixels plus the 2 that separate rows.
  EXPECT_EQ(table->body()->verticalHeader()->sectionSize(0), 30);
  EXPECT_EQ(table->cell_font().pointSize(), 9);
  EXPECT_FALSE(table->cell_font().bold());
  EXPECT_TRUE(table->button_font().bold());
  // Button heights keep the row height of their build: the new row's buttons are 22 high.
  table->insert({"b", ""});
  // Each row remembers the height in force when it was inserted: I0 came before the change of
  // scale and I1 after it.
  EXPECT_EQ(table->model()->find("I0")->build->row_height, 35);
  EXPECT_EQ(table->model()->find("I1")->build->row_height, 28);
  // Weights are untouched.
  EXPECT_EQ(table->model()->display_weights(), (std::vector<int>{100, 100}));
}

TEST(CustomTreeTableOptions, OnlyColumnsAndDisplaycolumnsAreKeys) {
  Table table = make_table({"a", "b"});
  // Caught by hand because the message is checked too: it must be the unknown key itself.
  try {
    table->get_option("color");
    FAIL() << "expected a key error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "color");
  }
  // Setting an unknown key passes without an exception, unlike reading one.
  table->set_option("color", {"red"});
  table->set_option("columns", {"b", "a"});
  EXPECT_EQ(table->get_option("columns"), (QStringList{"b", "a"}));
  // A new order of the columns leaves the displayed ones in their former order.
  EXPECT_EQ(table->get_option("displaycolumns"), (QStringList{"a", "b"}));
}

// The bar's state as QScrollBar hands it to the style.
QStyleOptionSlider bar_option(QScrollBar* bar, QStyle::SubControls active = QStyle::SC_None) {
  // Every field must agree with what the bar passes when it paints itself, or the images compared
  // below would differ for that reason alone.
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.subControls = QStyle::SC_All;
  // The part under the pointer, which the style may draw differently; none by default.
  option.activeSubControls = active;
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.upsideDown = bar->invertedAppearance();
  return option;
}

// The bar as the application's style draws it.
QImage styled_bar(QScrollBar* bar, QStyle::SubControls active = QStyle::SC_None) {
  const QStyleOptionSlider option = bar_option(bar, active);
  QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
  // A grabbed widget has its background painted first, so the image starts from the same colour.
  image.fill(bar->palette().color(QPalette::Window));
  QPainter painter(&image);
  QApplication::style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, bar);
  return image;
}

QImage grabbed(QWidget* widget) {
  // Images are equal only if their formats are too, so this converts to the format styled_bar
  // draws in.
  return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(CustomTreeTablePaint, ScrollBarLooksAsTheStyleDrawsItWhileItsGrooveIsKept) {
  Table table = make_table({"n"});
  for (int i = 0; i < 200; ++i) table->insert({i});
  show(*table, 300, 400);
  auto* bar = qobject_cast<TreeTableScrollBar*>(table->body()->verticalScrollBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(grabbed(bar), styled_bar(bar));
  // Taken after the first paint, so that the count starts with one groove already kept.
  int renders = bar->groove_renders();

  struct Case {
    const char* what;
    std::function<void()> change;
    bool new_groove;
    QStyle::SubControls active = QStyle::SC_None;
  };
  // The cases run in order on one bar and their effects add up: the hover case, for example, meets
  // a taller bar with new colours. Moving the slider keeps the groove, while a new size, new
  // colours or a hovered part calls for a new one.
  const std::vector<Case> cases{
      {"scrolled to the middle", [&] { bar->setValue(bar->maximum() / 2); }, false},
      {"scrolled to the end", [&] { bar->setValue(bar->maximum()); }, false},
      {"taller", [&] { show(*table, 300, 600); }, true},
      {"new colours",
       [&] {
         QPalette pal = bar->palette();
         pal.setColor(QPalette::Button, QColor("#3a6ea5"));
         bar->setPalette(pal);
       },
       true},
      {"pointer over the slider",
       [&] {
         const QStyleOptionSlider option = bar_option(bar);
         const QPoint at =
             QApplication::style()
                 ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
                 .center();
         // No real pointer is there, so the attribute is set by hand. The option's initFrom reads
         // it, and the expected image must show the hovered state as well.
         bar->setAttribute(Qt::WA_UnderMouse);
         // Tells the bar which of its parts is hovered: the point is the slider's centre.
         QHoverEvent hover(QEvent::HoverMove, at, bar->mapToGlobal(at), at);
         QApplication::sendEvent(bar, &hover);
       },
       true, QStyle::SC_ScrollBarSlider},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    QCoreApplication::processEvents();
    EXPECT_EQ(grabbed(bar), styled_bar(bar, c.active));
    // A second paint with nothing changed takes the kept groove.
    grabbed(bar);
    // Raised by one at most, although the bar was grabbed twice, so a groove drawn again on the
    // second paint would fail the count.
    if (c.new_groove) ++renders;
    EXPECT_EQ(bar->groove_renders(), renders);
  }
}

// A panel of `fill` with the table inside, the way the list pages place their tables.
struct Panel {
  // Owns the table as its parent, so the plain pointer below is never deleted by hand.
  QWidget host;
  CustomTreeTable* table;
  explicit Panel(const ColorPair& fill) {
    host.setObjectName("host");
    host.setAttribute(Qt::WA_StyledBackground);
    // The selector names the host, so the fill does not pass to the table inside. The colour is
    // resolved once for the mode in force, which must therefore be set before a panel is built.
    host.setStyleSheet(QString("QWidget#host { background: %1; }").arg(resolve_color(fill)));
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(5, 5, 5, 5);
    table = new CustomTreeTable(&host, {"name", "act"});
    table->set_column_button("act");
    // Forty rows need far more than the panel's 300 pixels, so the body can be scrolled.
    for (int i = 0; i < 40; ++i) table->insert({QString("item %1").arg(i), "open"});
    layout->addWidget(table);
    host.resize(420, 300);
    host.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
};

TEST(CustomTreeTablePaint, ABackdropOfThePanelsColourLooksTheSameAndStopsPaintsBehindTheBody) {
  struct Case {
    const char* mode;
    ColorPair panel;
    ColorPair backdrop;
    bool opaque;
  };
  // The fifth case is see-through only in dark mode and is tested in light: one see-through side
  // is enough to keep the body from being opaque.
  const Case cases[] = {
      {"light", ColorPair("white", "#242424"), ColorPair("white", "#242424"), true},
      {"dark", ColorPair("white", "#242424"), ColorPair("white", "#242424"), true},
      {"light", ColorPair("#f8f9fa"), ColorPair("#f8f9fa"), true},
      // A backdrop that is see-through in either mode leaves the body as it was.
      {"light", ColorPair("white"), ColorPair("white", "transparent"), false},
      {"dark", ColorPair("white"), ColorPair("transparent"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.backdrop.light.toStdString() + "/" +
                 c.backdrop.dark.toStdString());
    set_appearance_mode(c.mode);
    Panel panel(c.panel);
    // Taken before any backdrop is set, as the measure for the picture with one.
    const QImage see_through = grabbed(&panel.host);
    panel.table->set_body_backdrop(c.backdrop);
    QWidget* viewport = panel.table->body()->viewport();
    // The attribute tells Qt that the viewport fills all its pixels itself, so what lies behind
    // need not be painted first.
    EXPECT_EQ(viewport->testAttribute(Qt::WA_OpaquePaintEvent), c.opaque);
    EXPECT_EQ(grabbed(&panel.host), see_through);
    // An opaque body must also repaint fully after scrolling. The scrolled picture is taken with
    // the backdrop on and compared with the one after it is removed, where traces of old rows
    // would differ.
    panel.table->body()->verticalScrollBar()->setValue(100);
    QCoreApplication::processEvents();
    const QImage scrolled = grabbed(&panel.host);
    // A transparent backdrop takes the former one off again.
    panel.table->set_body_backdrop(ColorPair("transparent"));
    EXPECT_EQ(grabbed(&panel.host), scrolled);
  }
  // The last case may leave dark mode set, which would reach the tests that follow.
  set_appearance_mode("light");
}

}  // namespace
}  // namespace pos
