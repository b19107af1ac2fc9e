// Recipes and raw materials on screen: the product picker's keys, the materials sub-tab and its
// dialog, the recipe manager and editor, and the layout of each on till-sized screens.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "core/translator.h"
#include "logic/production_fixture.h"
#include "manufacturing/manufacturing_tab.h"
#include "manufacturing/materials_view.h"
#include "manufacturing/product_search_picker.h"
#include "manufacturing/production_form.h"
#include "manufacturing/recipe_dialogs.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/logic/bidi_text.h"

namespace pos::manufacturing {
namespace {

// Operates the product picker, the materials sub-tab and the recipe dialogs as a user would, with
// key presses and button clicks, then compares the widgets and the database. Each test seeds its
// own products before opening the page, because the page reads them as it is built. The host
// window writes the sync requests it receives into one list, so their order can be compared as
// well as their number. Message boxes are collected, and a test chooses the answer given to a
// question. Dialogs are looked up again through their owner after they close.
class HostWindow : public QWidget, public DirectSyncHost {
 public:
  void trigger_direct_sync() override { calls << QStringLiteral("sync"); }
  void push_pending_recipes() override { calls << QStringLiteral("push recipes"); }
  QStringList calls;
};

// Unlike a fixture with a common shop, this one seeds nothing; a test that needs rows adds them
// before open_page().
class RecipesWidgetsTest : public ::testing::Test {
 protected:
  // The window goes first, and with it the page and its dialogs; deferred deletions then run while
  // the directory is still there.
  void TearDown() override {
    host.reset();
    pos::test::flush_events();
  }
  // Replaces any earlier window, so a loop can call it for each size; the page and dialogs of the
  // previous round are deleted then.
  ManufacturingTab* open_page() {
    host = std::make_unique<HostWindow>();
    host->resize(1366, 768);
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    UserData admin;
    admin.role = QStringLiteral("admin");
    admin.full_name = QStringLiteral("Amina");
    page = new ManufacturingTab(host.get(), {}, admin);
    layout->addWidget(page);
    host->show();
    pos::test::flush_events();
    return page;
  }
  // Sends real key events instead of calling setText(), so that the handlers for typing and for
  // keys both run. The field is emptied first: without that, a second search would be appended to
  // the first.
  static void type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->clear();
    QTest::keyClicks(e, text);
  }

  pos::test::TempProgramDir dir;
  pos::test::ShownBoxes shown;
  std::unique_ptr<HostWindow> host;
  ManufacturingTab* page = nullptr;
};

TEST_F(RecipesWidgetsTest, ThePickerListsSixMovesWithTheArrowsAndPicksOnReturn) {
  for (int i = 0; i < 7; ++i)
    test::product(QStringLiteral("B%1").arg(i), QStringLiteral("Oil %1").arg(i), 1.0, 1.0);
  test::product("S", "Soap", 12.0, 1.0);
  open_page();
  std::optional<ProductSearchRow> picked;
  ProductSearchPicker picker(
      host.get(), "search", 200, [&](const ProductSearchRow& r) { picked = r; }, true);
  // The entry is in no layout here, so it needs a position and a show() of its own before it can
  // take keys.
  picker.entry()->setGeometry(10, 10, 200, 30);
  picker.entry()->show();
  type(picker.entry(), "oil");
  EXPECT_TRUE(picker.list_open());
  // Seven products match; the list stops at six.
  EXPECT_EQ(picker.row_buttons().size(), 6);
  QTest::keyClick(picker.entry(), Qt::Key_Return);  // two or more, nothing highlighted
  EXPECT_FALSE(picked);
  // With nothing highlighted the index is -1, so the first Up lands on row 4 and not on the last
  // row, 5.
  QTest::keyClick(picker.entry(), Qt::Key_Up);
  EXPECT_EQ(picker.highlighted(), 4);  // (-1 - 1) mod 6
  // From 4 the first Down goes to 5, and the second wraps: (5 + 1) mod 6 = 0.
  QTest::keyClick(picker.entry(), Qt::Key_Down);
  QTest::keyClick(picker.entry(), Qt::Key_Down);
  EXPECT_EQ(picker.highlighted(), 0);
  type(picker.entry(), "soap");
  ASSERT_EQ(picker.results().size(), 1u);
  // A single result is picked by Return without being highlighted, unlike the longer list above.
  QTest::keyClick(picker.entry(), Qt::Key_Return);
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->barcode, "S");
  // The picker writes the name into its own field; this change must neither reopen the list nor
  // clear the pick.
  EXPECT_EQ(picker.entry()->text(), "Soap");
  EXPECT_FALSE(picker.list_open());
  EXPECT_TRUE(picker.get_selected());
  QTest::keyClick(picker.entry(), Qt::Key_Left);  // any other key clears the pick
  EXPECT_FALSE(picker.get_selected());
  // Blanks alone are no search, so no list opens, although an empty pattern would match
  // everything.
  type(picker.entry(), "   ");
  EXPECT_FALSE(picker.list_open());
}

TEST_F(RecipesWidgetsTest, TheMaterialsSubTabAddsEditsAndDeletes) {
  // Chosen to show the formatting in the dialog: a whole number, a fraction, and a unit with a
  // part after the bar.
  test::product("W", "Wax", 1500.0, 12.5, true, "قطعة|1");
  test::product("F", "Candle", 0.0, 0.0, false);
  test::recipe("F", "Candles", {{"W", 1}});
  open_page();
  page->subtab_button("materials")->click();
  MaterialsView* view = page->materials_view();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->table()->get_children().size(), 1);
  const QString row = view->table()->get_children().front();
  // Maps the row in the table back to the material it shows, which is what the dialog is opened
  // with.
  const auto material = view->material_of_row(row);
  ASSERT_TRUE(material);
  view->open_material_dialog(material);
  MaterialDialog* d = view->open_dialog();
  ASSERT_NE(d, nullptr);
  // Whole numbers appear without decimals and others with two, and the unit without its bar and
  // what follows.
  EXPECT_EQ(d->entry("stock")->text(), "1500");
  EXPECT_EQ(d->entry("cost")->text(), "12.50");
  EXPECT_EQ(d->entry("unit")->text(), "قطعة");
  // An edit finds its product by barcode, so the barcode cannot be changed here.
  EXPECT_TRUE(d->entry("barcode")->isReadOnly());
  d->entry("expiry")->setText("2026-02-30");
  // A refusal shows a box and leaves the dialog open with its fields, so the same pointer can be
  // used to correct the date and go on.
  d->save_button()->click();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, _("pt_invalid_expiry_date"));
  d->entry("expiry")->setText("");
  // The next question is answered with no: the delete must then leave the material alone.
  shown.answer_yes = false;
  d->delete_button()->click();
  ASSERT_EQ(shown.boxes.size(), 2u);
  // The question names the recipes that use the material before the user decides.
  EXPECT_TRUE(shown.boxes[1].text.contains("Candles"));
  EXPECT_EQ(view->table()->get_children().size(), 1);
  d->save_button()->click();
  pos::test::flush_events();
  // A successful save closes the dialog, and the view then returns null; from here on the old
  // pointer must not be used.
  EXPECT_EQ(view->open_dialog(), nullptr);

  view->new_button()->click();
  d = view->open_dialog();
  ASSERT_NE(d, nullptr);
  // A new material has nothing to delete, so the button does not exist: callers must test for
  // null.
  EXPECT_EQ(d->delete_button(), nullptr);
  d->entry("name")->setText("Ink");
  // The barcode of the wax, already in the table. The refusal keeps the dialog open, and another
  // barcode is then accepted.
  d->entry("barcode")->setText("W");
  d->save_button()->click();
  EXPECT_EQ(shown.boxes.back().text, _("mfg_material_barcode_exists"));
  d->entry("barcode")->setText("I");
  d->save_button()->click();
  pos::test::flush_events();
  EXPECT_EQ(view->table()->get_children().size(), 2);
}

TEST_F(RecipesWidgetsTest, AManagedRecipeIsSavedListedAndOfferedForProduction) {
  test::product("F", "Bread", 0.0, 0.0, false);
  test::product("M", "Flour", 10.0, 1.0);
  open_page();
  page->manage_button()->click();
  RecipeManagerDialog* manager = page->recipe_manager();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->captions().isEmpty());
  manager->add_button()->click();
  RecipeEditorDialog* editor = manager->editor();
  ASSERT_NE(editor, nullptr);
  type(editor->finished_picker()->entry(), "Bread");
  // "Bread" is the only result, so Return picks it at once.
  QTest::keyClick(editor->finished_picker()->entry(), Qt::Key_Return);
  editor->add_material_button()->click();
  ASSERT_EQ(editor->line_count(), 1);
  type(editor->line_picker(0)->entry(), "Bread");  // not a raw material: not offered
  EXPECT_TRUE(editor->line_picker(0)->results().empty());
  // Part of the name is enough to find the flour.
  type(editor->line_picker(0)->entry(), "Flo");
  QTest::keyClick(editor->line_picker(0)->entry(), Qt::Key_Return);
  EXPECT_EQ(editor->line_barcode(0), "M");
  // The comma is refused here as in the logic below the dialog, not read as 1.5.
  editor->line_quantity(0)->setText("1,5");
  editor->save_button()->click();
  EXPECT_EQ(shown.boxes.back().text, _("mfg_invalid_qty"));
  editor->line_quantity(0)->setText("0.5");
  editor->save_button()->click();
  pos::test::flush_events();
  EXPECT_EQ(manager->editor(), nullptr);
  // No name was typed, so the recipe is listed under its finished product.
  EXPECT_EQ(manager->captions(), (QStringList{"Bread"}));
  // The recipes are pushed before the general sync starts, each once: the refused save before it
  // asked for neither.
  EXPECT_EQ(host->calls, (QStringList{"push recipes", "sync"}));
  ASSERT_NE(page->orders_form(), nullptr);
  // The production form offers the recipe without the page being reopened.
  EXPECT_EQ(page->orders_form()->recipe_menu()->currentText(), "Bread");

  // A deletion while the materials sub-tab shows refreshes the recipe map only.
  page->subtab_button("materials")->click();
  manager->delete_button(0)->click();
  // Read without flushing events: the list is rebuilt within the click itself.
  EXPECT_TRUE(manager->captions().isEmpty());
  EXPECT_TRUE(page->recipe_map().empty());
}

TEST_F(RecipesWidgetsTest, TheEditorLoadsARecipeAsStored) {
  test::product("F", "Cake", 3.0, 0.0, false);
  test::product("M", "Sugar", 10.0, 1.0);
  // A quantity with more than two decimals, and a material with no product row: both must get
  // through loading.
  const qint64 id = test::recipe("F", "Cake", {{"M", 0.3333}, {"GONE", 1}});
  open_page();
  page->manage_button()->click();
  page->recipe_manager()->edit_button(0)->click();
  RecipeEditorDialog* editor = page->recipe_manager()->editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->finished_picker()->entry()->text(), "Cake");
  ASSERT_TRUE(editor->finished_picker()->get_selected());
  EXPECT_EQ(editor->finished_picker()->get_selected()->stock, 3);
  ASSERT_EQ(editor->line_count(), 2);
  // The field shows two decimals of the stored 0.3333.
  EXPECT_EQ(editor->line_quantity(0)->text(), "0.33");
  // With no product to name it, the line shows the barcode.
  EXPECT_EQ(editor->line_picker(1)->entry()->text(), "GONE");
  editor->line_remove_button(1)->click();
  EXPECT_EQ(editor->line_count(), 1);
  editor->save_button()->click();
  pos::test::flush_events();
  const auto lines = connect_db().execute("SELECT raw_barcode, qty_per_unit FROM recipe_items");
  ASSERT_EQ(lines.size(), 1u);
  // What is saved is the text in the field, so opening and saving a recipe turns 0.3333 into 0.33
  // even when the quantity was not touched.
  EXPECT_EQ(lines[0].real(1), 0.33);
  // The id is unchanged: the recipe was edited, not replaced by a new one.
  EXPECT_EQ(connect_db().scalar("SELECT id FROM recipes").toLongLong(), id);
}

// The manager opened over the materials sub-tab was read as a list of materials when the table
// beneath it showed through. It lists its recipes on its own fill; a long name takes two lines
// and an ellipsis, and no longer widens its row past the list, out of sight of its buttons.
TEST_F(RecipesWidgetsTest, TheManagerShowsItsRecipesOverTheMaterialsWithTheirButtonsInView) {
  const QString long_name = QString::fromUtf8(
      "عصير برتقال طبيعي بدون سكر مضاف عبوة عائلية لتر ونصف من أجود أنواع البرتقال المحلي");
  test::product("F", long_name, 3.0, 0.0, false);
  // Enough materials to fill the table under the dialog, so that a row showing through would
  // change the colour tested below.
  for (int i = 0; i < 12; ++i)
    test::product(QStringLiteral("M%1").arg(i), QStringLiteral("Sugar %1").arg(i), 10.0, 1.0);
  // The recipe has no name of its own, so its caption is the product's long name.
  test::recipe("F", "", {{"M0", 2}});
  for (const char* lang : pos::test::kAuditLanguages) {
    pos::test::LanguageGuard guard(lang);
    for (const QSize& size : pos::test::kAuditSizes) {
      // Names the language and width in each failure, which the nested loops would otherwise hide.
      SCOPED_TRACE(std::string(lang) + " " + std::to_string(size.width()));
      open_page();
      ASSERT_TRUE(pos::test::show_on_screen(host.get(), size));
      page->subtab_button("materials")->click();
      page->manage_button()->click();
      pos::test::flush_events();
      RecipeManagerDialog* manager = page->recipe_manager();
      ASSERT_NE(manager, nullptr);
      EXPECT_EQ(manager->captions(), QStringList{long_name});
      EXPECT_TRUE(pos::test::fully_in_view(manager->edit_button(0)));
      EXPECT_TRUE(pos::test::fully_in_view(manager->delete_button(0)));
      auto* caption = manager->findChild<QLabel*>(QStringLiteral("recipe_caption"));
      ASSERT_NE(caption, nullptr);
      // The caption may be cut with an ellipsis, so the full name must be in the tooltip.
      EXPECT_EQ(caption->toolTip(), fix_arabic_bidi(long_name));
      // The list's empty part, above the add button: the dialog's fill, not a table row.
      QPushButton* add = manager->add_button();
      // A point 20 pixels above the middle of the add button, mapped to the host window because
      // the picture is taken of that window.
      const QPoint empty = add->mapTo(host.get(), QPoint(add->width() / 2, -20));
      // The grab paints the window with its children on top of one another, so a see-through
      // dialog would give the colour of the table here.
      EXPECT_EQ(host->grab().toImage().pixelColor(empty), QColor("#ffffff"));
      pos::test::expect_layout_clean(host.get(), "recipe manager");
    }
  }
}

TEST_F(RecipesWidgetsTest, EveryWindowFitsTillScreensInBothDirections) {
  test::product("F", "A finished product with a long name", 3.0, 0.0, false);
  test::product("M", "Sugar", 10.0, 1.0);
  // With the recipe seeded just below there are two, so the manager has an edit button 0 and an
  // edit button 1.
  test::recipe("F", "", {{"M", 2}});
  // The shop's raw material, long in every language, and its recipe.
  pos::test::seed_long_texts_shop();
  for (const char* lang : pos::test::kAuditLanguages) {
    pos::test::LanguageGuard guard(lang);
    for (const QSize& size : pos::test::kAuditSizes) {
      open_page();
      ASSERT_TRUE(pos::test::show_on_screen(host.get(), size));
      // Runs pending events first, as a dialog just opened may not be laid out yet, and passes on
      // a label that tells which window failed.
      const auto audit = [&](const char* what) {
        pos::test::flush_events();
        pos::test::expect_layout_clean(host.get(), what);
      };
      page->subtab_button("materials")->click();
      audit("materials");
      page->materials_view()->new_button()->click();
      audit("material dialog");
      // Closed before the manager opens, so that each audit sees one task's windows and not the
      // previous dialog as well.
      page->materials_view()->open_dialog()->close_modal();
      page->manage_button()->click();
      audit("recipe manager");
      page->recipe_manager()->edit_button(0)->click();
      // An extra empty line makes the editor as tall as a user adding a material would see it.
      page->recipe_manager()->editor()->add_material_button()->click();
      audit("recipe editor");
      // Only the editor is closed; the manager stays open and supplies the second recipe's button.
      page->recipe_manager()->editor()->close_modal();
      page->recipe_manager()->edit_button(1)->click();
      audit("the long recipe's editor");
    }
  }
}

}  // namespace
}  // namespace pos::manufacturing
