/*
 * Drives the table model without a view, from row ids through cell texts, column fits, selection,
 * columns and tags to what Qt sees. Rows go into the model at once, and size(), find() and
 * get_children() know them straight away. The Qt side, such as rowCount(), learns of them when
 * flush() is called or the event loop runs, so tests that look there publish first. Colours,
 * buttons, handlers and anchors are fixed in a row when it is built, and reflow_rows() builds the
 * rows again with the present settings. The drag and width calculations at the end are plain
 * functions and need no model.
 */
#include "ui/tree_table_model.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ui_test_util.h"

namespace pos {
namespace {

const QStringList kColumns{"name", "qty", "price"};

// Collects a row's texts in display order, as a view would show them. The id must belong to a row,
// because the pointer find() returns is used without a check.
QStringList shown_texts(const TreeTableModel& model, const QString& id) {
  QStringList texts;
  const TableRow* row = model.find(id);
  for (int i = 0; i < model.displaycolumns().size(); ++i) texts << model.cell_text(*row, i);
  return texts;
}

TEST(TreeTableModelIds, GeneratedIdsCountEveryInsertAndAreNeverReused) {
  // The counter advances by one for every insert, whatever id the row ends up with. "x" uses up 4,
  // so the next generated id is I5, and "I3b" uses up 6, which leaves the counter at 7. Deleting
  // I2 does not give its number back.
  TreeTableModel model(kColumns);
  EXPECT_EQ(model.insert(), "I0");
  EXPECT_EQ(model.insert(), "I1");
  EXPECT_EQ(model.insert(), "I2");
  model.delete_item("I2");
  EXPECT_EQ(model.insert(), "I3");
  // The caller's own id is used, and still advances the counter.
  EXPECT_EQ(model.insert({}, {}, "x"), "x");
  EXPECT_EQ(model.insert(), "I5");
  // A rebuilt row keeps its id; the counter moves on anyway.
  EXPECT_EQ(model.insert({}, {}, QString(), "I3b"), "I3b");
  EXPECT_EQ(model.next_id(), 7);
  EXPECT_EQ(model.get_children(), (QStringList{"I0", "I1", "I3", "x", "I5", "I3b"}));
}

TEST(TreeTableModelIds, LookUpsFindEveryRowAcrossDeletesCompactionAndReusedIds) {
  TreeTableModel model(kColumns);
  for (int i = 0; i < 5; ++i) model.insert({i}, {}, QStringLiteral("r%1").arg(i));
  model.delete_item("r1");
  model.delete_item("r3");
  // Rows added after the deletes, then the holes closed while those rows were never looked up.
  for (int i = 5; i < 8; ++i) model.insert({i}, {}, QStringLiteral("r%1").arg(i));
  // Publishing closes the holes that r1 and r3 left, so the rows behind them change their
  // positions. Look-ups by id must follow: r4 and r5 have to be neighbours, each with its own
  // values.
  model.flush();
  for (const char* gone : {"r1", "r3"}) EXPECT_FALSE(model.contains(gone)) << gone;
  for (int i : {0, 2, 4, 5, 6, 7}) {
    const QString id = QStringLiteral("r%1").arg(i);
    ASSERT_NE(model.find(id), nullptr) << i;
    EXPECT_EQ(model.item(id).values, QVariantList{i}) << i;
  }
  EXPECT_EQ(model.next("r4"), "r5");
  EXPECT_EQ(model.prev("r5"), "r4");
  // An id given twice names the newer row; deleting it leaves the older one in place.
  model.insert({"old"}, {}, "dup");
  model.insert({"new"}, {}, "dup");
  // Both "dup" rows stay in the list, but the id leads to the later one. After the delete the
  // older row is still among the children, although contains() no longer finds the id.
  EXPECT_EQ(model.item("dup").values, QVariantList{"new"});
  model.delete_item("dup");
  EXPECT_FALSE(model.contains("dup"));
  EXPECT_EQ(model.get_children().count("dup"), 1);
}

TEST(TreeTableModelIds, ClearingEndsAsDeletingEveryRowDoes) {
  // Rows published and not yet published, a hole, and the selection on a row or on no row.
  for (const QString& selected : {QString("r2"), QString("gone")}) {
    // Both models go through the same steps, one emptied row by row and the other by clear(), so
    // the first serves as the expected result for the second.
    TreeTableModel each(kColumns);
    TreeTableModel all(kColumns);
    for (TreeTableModel* m : {&each, &all}) {
      for (int i = 0; i < 4; ++i) m->insert({i}, {}, QStringLiteral("r%1").arg(i));
      m->flush();
      // Inserted after the flush, so this row is still unpublished when the models are emptied.
      // Deleting r1 next leaves a hole among the published ones.
      m->insert({9}, {}, "late");
      m->delete_item("r1");
      m->selection_set(selected);
    }
    for (const QString& id : each.get_children()) each.delete_item(id);
    all.clear();
    for (TreeTableModel* m : {&each, &all}) {
      m->flush();
      // An insert after the emptying shows that the id counter and the look-up tables are in the
      // same state too: the generated ids are compared through get_children().
      m->insert({5});
      m->flush();
    }
    EXPECT_EQ(all.get_children(), each.get_children()) << selected.toStdString();
    EXPECT_EQ(all.rowCount(), each.rowCount()) << selected.toStdString();
    EXPECT_EQ(all.size(), 1) << selected.toStdString();
    EXPECT_EQ(all.selection(), each.selection()) << selected.toStdString();
    EXPECT_FALSE(all.contains("r2")) << selected.toStdString();
    EXPECT_TRUE(all.contains(all.get_children().front())) << selected.toStdString();
  }
}

TEST(TreeTableModelValues, CellsTheValuesDoNotReachComeFromTheSource) {
  TreeTableModel model(kColumns);
  // The first row stores no values and the second stores one, which covers "name" alone. The
  // source is asked for the cells beyond the stored values, so "tea" stays while qty and price
  // come from it.
  const QString bare = model.insert({}, {}, "7");
  const QString partial = model.insert({"tea"}, {}, "8");
  EXPECT_EQ(shown_texts(model, bare), (QStringList{"", "", ""})) << "no source: empty";
  model.set_cell_source(
      [](const TableRow& row, const QString& col) { return col + QLatin1Char('@') + row.id; });
  EXPECT_EQ(shown_texts(model, bare), (QStringList{"name@7", "qty@7", "price@7"}));
  EXPECT_EQ(shown_texts(model, partial), (QStringList{"tea", "qty@8", "price@8"}));
  // The source is given the column's name, so its texts move along when the display order changes.
  model.set_displaycolumns({"price", "name"});
  EXPECT_EQ(shown_texts(model, bare), (QStringList{"price@7", "name@7"}));
}

// Rows of a long list carry only their record's index; it must survive rows deleted before them.
TEST(TreeTableModelValues, KeyedRowsKeepTheirKeyAndTakeEveryCellFromTheSource) {
  TreeTableModel model(kColumns);
  model.set_cell_source([](const TableRow& row, const QString& col) {
    return col + QLatin1Char('#') + QString::number(row.key);
  });
  for (int i = 0; i < 40; ++i) model.insert_keyed(i, QString::number(100 + i));
  // The row left over was the fortieth and becomes the first one after the flush. Its key must
  // still be 39, not its new position 0, or the source would read another record.
  for (int i = 0; i < 39; ++i) model.delete_item(QString::number(100 + i));
  model.flush();
  ASSERT_EQ(model.get_children(), QStringList{"139"});
  EXPECT_EQ(shown_texts(model, "139"), (QStringList{"name#39", "qty#39", "price#39"}));
  // The texts came from the source and were not stored in the row, so its record has no values.
  EXPECT_TRUE(model.item("139").values.isEmpty());
}

TEST(TreeTableModelValues, CellsFollowTheColumnPositionInColumns) {
  TreeTableModel model(kColumns);
  // Values are matched with columns by their position in the full list of columns, not in the
  // display order. "50.00" is the third value and so belongs to price, which is shown first here.
  model.set_displaycolumns({"price", "name"});
  const QString full = model.insert({"sugar", 2, "50.00"});
  const QString short_row = model.insert({"sugar"});
  const QString numbers = model.insert({"rice", 3, 12.5});
  EXPECT_EQ(shown_texts(model, full), (QStringList{"50.00", "sugar"}));
  EXPECT_EQ(shown_texts(model, short_row), (QStringList{"", "sugar"}));
  EXPECT_EQ(shown_texts(model, numbers), (QStringList{"12.5", "rice"}));
  // Values beyond the columns are kept, not shown.
  const QString extra = model.insert({"a", 1, "2", "hidden"});
  EXPECT_EQ(model.item(extra).values.size(), 4);
}

TEST(TreeTableModelValues, ItemUpdatesOnlyTheCellsTheNewValuesReach) {
  TreeTableModel model(kColumns);
  const QString id = model.insert({"sugar", 2, "50.00"}, {"db:7"});
  // Reading an item hands out a copy, so changing it does not reach the model.
  RowItem copy = model.item(id);
  copy.values[0] = "changed";
  EXPECT_EQ(model.item(id).values[0], "sugar");

  // With values passed, the call is an update and returns no record; without them it reads.
  EXPECT_FALSE(model.item(id, QVariantList{"salt"}).has_value());
  // The shown texts and the stored values part ways here. One new value replaces the first text,
  // and the cells it does not reach keep "2" and "50.00", while the record now holds the single
  // value "salt".
  EXPECT_EQ(shown_texts(model, id), (QStringList{"salt", "2", "50.00"}));
  EXPECT_EQ(model.item(id), (RowItem{{"salt"}, {"db:7"}}));

  // std::nullopt means that no values are passed, which differs from an empty list; here the tags
  // are what is replaced.
  EXPECT_FALSE(model.item(id, std::nullopt, QStringList{"k"}).has_value());
  EXPECT_EQ(model.item(id).tags, QStringList{"k"});

  // Unknown ids give an empty record and store nothing.
  EXPECT_EQ(model.item("nope", QVariantList{"x"}), RowItem{});
  EXPECT_FALSE(model.contains("nope"));
}

// Ten pixels a letter, a hundred more on a button.
void measure_letters(TreeTableModel& model) {
  // A fixed rule in place of font metrics, so the expected widths follow from the length of a text
  // and do not vary with the fonts installed.
  model.set_cell_measure([](const QString& text, bool button) {
    return static_cast<int>(text.size()) * 10 + (button ? 100 : 0);
  });
}

TEST(TreeTableModelFits, EachColumnKnowsItsWidestCellAndWhetherItHoldsFiguresOnly) {
  TreeTableModel model({"name", "qty", "mixed", "paid", "act"});
  measure_letters(model);
  model.set_column_button("act");
  model.insert({"Tea", "2", "12.00", "-", "Go"});
  model.insert({"Coffee", "1,250", "Paid", "500.00", "Go"});
  model.flush();
  const std::vector<ColumnFit> fits = model.cell_fits();
  ASSERT_EQ(fits.size(), 5u);
  // "Coffee" has 6 letters, so 60. "1,250" has 5 characters, commas included, so 50, and "Go" on a
  // button takes 20 + 100 = 120.
  EXPECT_EQ(fits[0].need, 60);
  EXPECT_FALSE(fits[0].figures);
  EXPECT_EQ(fits[1].need, 50);
  EXPECT_TRUE(fits[1].figures);
  EXPECT_FALSE(fits[2].figures) << "a word among the figures makes it text";
  EXPECT_TRUE(fits[3].figures) << "a dash for no value is neither";
  EXPECT_EQ(fits[4].need, 120);
  model.set_displaycolumns({"paid", "name"});
  // The fits follow the displayed columns, so index 0 is now "paid", where "500.00" needs 60.
  EXPECT_EQ(model.cell_fits()[0].need, 60);
  EXPECT_TRUE(model.cell_fits()[0].figures);
}

// A long list is measured as it is published: a figure in a late row, one changed in place, and
// no leftover of rows gone.
TEST(TreeTableModelFits, FiguresOfEveryRowCountAndRowsGoneCountNoMore) {
  TreeTableModel model({"name", "amount"});
  measure_letters(model);
  int changes = 0;
  // The number of signals depends on how the rows are published, so the test asks for at least one
  // and not for an exact count.
  QObject::connect(&model, &TreeTableModel::widths_changed, [&] { ++changes; });
  QString late;
  for (int i = 0; i < 5000; ++i) {
    const QString id = model.insert({QString::fromUtf8("Produit %1").arg(i), "9.00"});
    // Remembers a row deep in the list, far beyond the first rows a view would show.
    if (i == 4321) late = id;
  }
  model.flush();
  EXPECT_EQ(model.cell_fits()[1].need, 40);
  EXPECT_GT(changes, 0);
  // A change in place is measured without waiting for a flush: 12 characters make 120. The
  // "12,345.00" inserted next needs 90 and must not lower the widest value.
  model.item(late, QVariantList{"Produit", "1,234,567.00"});
  EXPECT_EQ(model.cell_fits()[1].need, 120);
  const QString another = model.insert({"Thé", "12,345.00"});
  QCoreApplication::processEvents();
  EXPECT_EQ(model.cell_fits()[1].need, 120);

  // With the wide row gone the column has to shrink: "5.00" needs 40 again. An emptied table needs
  // 0.
  for (const QString& id : model.get_children()) model.delete_item(id);
  model.insert({"Thé", "5.00"});
  model.flush();
  EXPECT_EQ(model.cell_fits()[1].need, 40);
  model.clear();
  model.flush();
  EXPECT_EQ(model.cell_fits()[1].need, 0);
  (void)another;
}

TEST(TreeTableModelSelection, OneRowIsHighlightedAtATime) {
  TreeTableModel model(kColumns);
  model.tag_configure("paid", {{"background", "#e8f5e9"}});
  const QString a = model.insert({"a"}, {"paid"});
  const QString b = model.insert({"b"});
  EXPECT_TRUE(model.selection().isEmpty());
  EXPECT_EQ(model.focus(), "");

  model.selection_set(a);
  model.selection_set(b);
  EXPECT_EQ(model.selection(), QStringList{b});
  EXPECT_FALSE(model.is_highlighted(a));
  EXPECT_TRUE(model.is_highlighted(b));
  // The row's own colour from its tag is kept apart from the highlight, so it is there to go back
  // to once another row is selected.
  EXPECT_EQ(model.find(a)->paint->own_bg, ColorPair("#e8f5e9"));

  // An id without a row still becomes the selection, and nothing is highlighted.
  model.selection_set("ghost");
  EXPECT_EQ(model.selection(), QStringList{"ghost"});
  EXPECT_FALSE(model.is_highlighted(b));
  // Asking for the focus on an id without a row changes nothing, so the earlier "ghost" is
  // returned. This differs from selection_set(), which accepts such an id.
  EXPECT_EQ(model.focus("ghost2"), "ghost");
  EXPECT_EQ(model.focus(a), a);

  // Row a was the last to take the focus; once it is deleted, no selection may remain that names
  // it.
  model.delete_item(a);
  EXPECT_TRUE(model.selection().isEmpty());
}

TEST(TreeTableModelSelection, NewAndRebuiltRowsAreDrawnUnselected) {
  TreeTableModel model(kColumns);
  model.insert();
  const QString b = model.insert();
  model.insert();
  model.selection_set(b);
  // A rebuild keeps the ids, their order and the selected id, but the rows are drawn anew without
  // the highlight. Selected and highlighted are therefore two separate states.
  model.reflow_rows();
  EXPECT_EQ(model.get_children(), (QStringList{"I0", "I1", "I2"}));
  EXPECT_EQ(model.selection(), QStringList{b});
  EXPECT_FALSE(model.is_highlighted(b));
  // The selected id given to a new row is not drawn selected either.
  model.selection_set("later");
  model.insert({}, {}, "later");
  EXPECT_FALSE(model.is_highlighted("later"));
}

TEST(TreeTableModelOrder, PrevAndNextStopAtTheEnds) {
  TreeTableModel model(kColumns);
  const QString a = model.insert();
  const QString b = model.insert();
  const QString c = model.insert();
  // An empty string stands for "no neighbour", both at the ends and for an unknown id.
  EXPECT_EQ(model.prev(a), "");
  EXPECT_EQ(model.next(a), b);
  EXPECT_EQ(model.prev(c), b);
  EXPECT_EQ(model.next(c), "");
  EXPECT_EQ(model.prev("nope"), "");
  // The delete is not flushed, so the neighbours must be found across the gap it leaves.
  model.delete_item(b);
  EXPECT_EQ(model.next(a), c);
  EXPECT_EQ(model.prev(c), a);
}

TEST(TreeTableModelOrder, ManyDeletesKeepOrderAndNeighbours) {
  TreeTableModel model(kColumns);
  for (int i = 0; i < 500; ++i) model.insert({i});
  // Removes the even ids, which leaves the 250 odd ones from I1 to I499 with a gap between every
  // two of them.
  for (int i = 0; i < 500; i += 2) model.delete_item(QStringLiteral("I%1").arg(i));
  const QStringList ids = model.get_children();
  ASSERT_EQ(ids.size(), 250);
  EXPECT_EQ(ids.front(), "I1");
  EXPECT_EQ(model.next("I1"), "I3");
  EXPECT_EQ(model.prev("I499"), "I497");
}

TEST(TreeTableModelColumns, WidthZeroHidesAColumnAndKeepsItsValues) {
  TreeTableModel model({"name", "barcode", "qty"});
  model.column("barcode", 120, "w");
  const QString id = model.insert({"tea", "6130001", 4});
  // Zero is not stored as a width: it takes the column out of the displayed ones. The values are
  // kept whole, so showing the column again brings back its texts.
  model.column("barcode", 0);
  EXPECT_EQ(model.displaycolumns(), (QStringList{"name", "qty"}));
  EXPECT_EQ(model.item(id).values, (QVariantList{"tea", "6130001", 4}));
  EXPECT_EQ(shown_texts(model, id), (QStringList{"tea", "4"}));
  // Width and anchor stay stored for when the column is shown again.
  EXPECT_EQ(model.column_width("barcode"), 120);
  EXPECT_EQ(model.column_anchor("barcode"), "w");
  model.set_displaycolumns({"name", "barcode", "qty"});
  EXPECT_EQ(shown_texts(model, id), (QStringList{"tea", "6130001", "4"}));
}

TEST(TreeTableModelColumns, StoredWidthsAndWeights) {
  struct Case {
    double width;
    double stored;
  };
  // The fraction is cut off, so 150.7 becomes 150, and anything below 1 is raised to 1. Zero is
  // left out here because it hides the column instead.
  for (const Case& c : {Case{150.7, 150}, Case{-5, 1}, Case{0.5, 1}, Case{300, 300}}) {
    TreeTableModel model(kColumns);
    model.column("qty", c.width);
    EXPECT_EQ(model.column_width("qty"), c.stored) << c.width;
  }
  TreeTableModel model(kColumns);
  model.column("name", 150);
  model.column("qty", 100);
  // std::nullopt leaves the width alone and sets just the anchor, so price keeps the default
  // weight of 100 in the check below.
  model.column("price", std::nullopt, "e");
  EXPECT_EQ(model.display_weights(), (std::vector<int>{150, 100, 100}));
  EXPECT_EQ(model.column_anchor("price"), "e");
  EXPECT_EQ(model.column_anchor("name"), "center");
}

TEST(TreeTableModelColumns, WritingColumnsKeepsPresentTexts) {
  TreeTableModel model({"a", "b"});
  const QString id = model.insert({"1", "2"});
  // The texts of a row already present stay with their columns by name, and the display order
  // stays a, b. A row inserted later is read by the new order: "1" goes to b and "2" to a, so it
  // shows "2", "1".
  model.set_columns({"b", "a"});
  EXPECT_EQ(model.displaycolumns(), (QStringList{"a", "b"}));
  EXPECT_EQ(shown_texts(model, id), (QStringList{"1", "2"}));
  const QString later = model.insert({"1", "2"});
  EXPECT_EQ(shown_texts(model, later), (QStringList{"2", "1"}));
}

TEST(TreeTableModelTags, StylesAreReadWhenARowIsBuilt) {
  TreeTableModel model(kColumns);
  // The tag has no style yet when this row is built, so it gets the default text colours and keeps
  // them after the tag is configured.
  const QString before = model.insert({}, {"low_stock"});
  model.tag_configure("low_stock", {{"foreground", "red"}});
  const QString after = model.insert({}, {"low_stock"});
  EXPECT_EQ(model.find(before)->paint->text, ColorPair("#1a1a1a", "#ecf0f1"));
  EXPECT_EQ(model.find(after)->paint->text, ColorPair("red"));
  // A new style replaces the old one entirely.
  model.tag_configure("low_stock", {{"background", "#e8f5e9"}});
  const QString last = model.insert({}, {"low_stock"});
  // The new style names a background alone, so the red foreground of the earlier one must not
  // linger: the text is back at its default.
  EXPECT_EQ(model.find(last)->paint->text, ColorPair("#1a1a1a", "#ecf0f1"));
  EXPECT_EQ(model.find(last)->paint->own_bg, ColorPair("#e8f5e9"));
}

TEST(TreeTableModelTags, LaterTagsWinOptionByOption) {
  TreeTableModel model(kColumns);
  model.tag_configure("a", {{"foreground", "red"}, {"background", "yellow"}});
  model.tag_configure("b", {{"background", "blue"}});
  model.tag_configure("font_only", {{"font", "Cairo 14"}});
  model.tag_configure("pair", {{"background", QStringList{"#ffffff", "#000000"}}});
  // Tag b overrides the background of tag a but says nothing of the foreground, so red remains.
  // The tag "unknown" has no style and adds nothing.
  const TableRow* row = model.find(model.insert({}, {"a", "b", "unknown"}));
  EXPECT_EQ(row->paint->text, ColorPair("red"));
  EXPECT_EQ(row->paint->own_bg, ColorPair("blue"));
  // A tag that sets just a font leaves the background at the default pair.
  const TableRow* plain = model.find(model.insert({}, {"font_only"}));
  EXPECT_EQ(plain->paint->own_bg, ColorPair("white", "#242424"));
  const TableRow* paired = model.find(model.insert({}, {"pair"}));
  EXPECT_EQ(paired->paint->own_bg, ColorPair("#ffffff", "#000000"));
}

TEST(TreeTableModelRegistrations, ReachOnlyRowsBuiltAfterThem) {
  TreeTableModel model(kColumns);
  // Built before the registrations, so the row holds the state of that moment; the row inserted
  // after them holds the new one.
  const QString old_row = model.insert();
  model.set_column_button("qty");
  model.bind_column_click("name", [](const QString&, const TableEvent&) { return false; });
  model.set_double_click([](const TableEvent&) {});
  model.column("price", std::nullopt, "e");
  const QString new_row = model.insert();
  EXPECT_FALSE(model.find(old_row)->build->buttons.contains("qty"));
  EXPECT_FALSE(model.find(old_row)->build->double_click);
  EXPECT_TRUE(model.find(new_row)->build->buttons.contains("qty"));
  EXPECT_TRUE(model.find(new_row)->build->click_handlers.contains("name"));
  EXPECT_TRUE(model.find(new_row)->build->double_click);
  EXPECT_EQ(model.find(new_row)->build->anchors.value("price"), "e");
  // A rebuild gives old rows the registrations of now.
  model.reflow_rows();
  // After the rebuild the old row has the button as well, in the default button colour, since none
  // was given when the column was registered.
  EXPECT_TRUE(model.find(old_row)->build->buttons.contains("qty"));
  EXPECT_EQ(model.find(old_row)->build->buttons.value("qty").fg_color, ColorPair("#720eec"));
}

TEST(TreeTableDragMath, WidthsMoveBetweenTheTwoColumnsFromThePress) {
  struct Case {
    double left_w, right_w, ref_px, dx, want_left, want_right;
  };
  const Case cases[] = {
      {100, 100, 200, 50, 125, 75},
      {100, 100, 200, 500, 180, 20},
      {100, 100, 200, -500, 20, 180},
      {100, 100, 200, 3, 101.5, 98.5},
      {150, 100, 300, 40, 170, 80},
      {150, 100, 300, -300, 20, 230},
      {150, 100, 300, 400, 230, 20},
      {10, 10, 50, 0, 0, 20},
      {150, 100, 450, 10, 153.333333333, 96.666666667},
  };
  for (const Case& c : cases) {
    // The state holds the two columns, the pointer position at the press (1000), both starting
    // widths and the reference width in pixels. Moves are counted from the press, not from the
    // last move.
    ResizeState st{0, 1, 1000, c.left_w, c.right_w, c.ref_px};
    // The left width changes by dx * left_w / ref_px: 40 * 150 / 300 = 20, so 150 becomes 170 and
    // the right column gives up the same 20. The sum of 250 is kept, and each side stops at 20, so
    // a move of 400 ends at 230 and 20. If the sum is just 20, the right column gets it and the
    // left one 0.
    const auto [left, right] = drag_widths(st, 1000 + c.dx);
    EXPECT_NEAR(left, c.want_left, 1e-6) << c.left_w << " " << c.dx;
    EXPECT_NEAR(right, c.want_right, 1e-6) << c.left_w << " " << c.dx;
  }
}

TEST(TreeTableDragMath, GridWeightsRoundHalfToEvenAndStayPositive) {
  struct Case {
    double width;
    int weight;
  };
  for (const Case& c : {Case{150.5, 150}, Case{151.5, 152}, Case{101.5, 102}, Case{98.5, 98},
                        Case{0, 1}, Case{-3, 1}, Case{153.33, 153}}) {
    // Halves go to the even neighbour: 101.5 becomes 102 and 98.5 becomes 98, so this pair still
    // adds up to 200. Zero and negative widths are raised to 1.
    EXPECT_EQ(grid_weight(c.width), c.weight) << c.width;
  }
  EXPECT_EQ(split_widths({100, 300}, 400), (std::vector<int>{100, 300}));
  // The parts must add up to the total exactly. The borders lie at 33.3, 66.7 and 100; rounded to
  // 33, 67 and 100 they give widths of 33, 34 and 33.
  EXPECT_EQ(split_widths({1, 1, 1}, 100), (std::vector<int>{33, 34, 33}));
  // A negative total gives columns of width 0 and no negative ones.
  EXPECT_EQ(split_widths({1, 1}, -5), (std::vector<int>{0, 0}));
}

TEST(TreeTableModelQt, PassesTheModelTesterThroughEveryChange) {
  test::ModelTesterMessages messages;
  TreeTableModel model(kColumns);
  // In Warning mode the tester logs broken model rules instead of stopping the program. The
  // collector is created before it, and its list must be empty at the end.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  model.heading("name", "Name");
  for (int i = 0; i < 20; ++i) model.insert({QStringLiteral("p%1").arg(i), i, i * 1.5});
  model.flush();
  EXPECT_EQ(model.rowCount(), 20);
  model.selection_set("I3");
  model.item("I4", QVariantList{"renamed"});
  // The ids removed include I3, the selected row, so the tester also sees a selected row leave the
  // model.
  for (int i = 0; i < 20; i += 3) model.delete_item(QStringLiteral("I%1").arg(i));
  model.insert({"tail"});
  model.flush();
  EXPECT_EQ(model.rowCount(), model.size());
  model.column("qty", 0);
  model.set_displaycolumns({"price", "name", "qty"});
  model.reflow_rows();
  // Many scattered deletes are published as one reset.
  for (int i = 0; i < 200; ++i) model.insert({i});
  model.flush();
  const QStringList ids = model.get_children();
  // The ids are taken from a list copied before the loop, so deleting rows does not disturb the
  // walk over every second one.
  for (int i = 0; i < ids.size(); i += 2) model.delete_item(ids[i]);
  model.flush();
  EXPECT_EQ(model.rowCount(), model.size());
  // This row is added and cleared before any flush, so the Qt side never learned of it and must
  // not be told of its removal as a row.
  model.insert({"unpublished"});
  model.clear();
  model.flush();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(messages.failures().isEmpty()) << messages.failures().join("\n").toStdString();
}

TEST(TreeTableModelQt, PublishesInsertsOnTheNextEventLoopTurn) {
  TreeTableModel model(kColumns);
  model.insert({"a", 1, "2.00"});
  model.insert({"b"});
  EXPECT_EQ(model.size(), 2);
  // Both rows are in the model, but Qt is told of them together on the next turn of the event
  // loop, so rowCount() is still 0.
  EXPECT_EQ(model.rowCount(), 0);
  QCoreApplication::processEvents();
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), "2.00");
  EXPECT_EQ(model.data(model.index(1, 0), TreeTableModel::RowIdRole).toString(), "I1");
  // A delete is published in the same delayed way. Afterwards the row "b" has moved up to index 0.
  model.delete_item("I0");
  QCoreApplication::processEvents();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "b");
}

}  // namespace
}  // namespace pos
