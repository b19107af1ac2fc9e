// The products list's category manager as the shop keeper uses it: the list with counts and
// names in the interface language, adding, editing, deleting with the products moved, and the
// dialogs on till-sized screens.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include "core/db.h"
#include "core/translator.h"
#include "products/category_form.h"
#include "products/category_manager_window.h"
#include "products/reassign_picker.h"
#include "products/search_row.h"
#include "products_widget_fixture.h"
#include "support/layout_audit.h"
#include "support/open_dialogs.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

using products::CategoryForm;
using products::CategoryManagerWindow;
using products::ReassignPicker;

// Rows are recognised as raw materials by this exact stored name, so a test makes that category
// just by inserting a row called kRaw.
const QString kRaw = QString::fromUtf8(products::kRawMaterialsName);

// The helpers write rows straight into the database, past the form's checks, so a test can seed
// states the form refuses, such as an empty name. A page that already exists knows nothing of such
// a row until it reads the tables again.
class CategoryManagerTest : public ProductsWidgetTest {
 protected:
  qint64 category(const QString& name, const QString& en = {}, const QString& fr = {},
                  const QString& image = {}) {
    auto conn = connect_db();
    conn.execute("INSERT INTO categories (name, name_en, name_fr, image_path) VALUES (?, ?, ?, ?)",
                 {name, en, fr, image});
    // The last insert id belongs to the connection that did the insert, so it has to be read from
    // this same conn.
    const qint64 id = conn.last_insert_rowid();
    conn.commit();
    return id;
  }
  static int count(const QString& sql, const db::Params& params = {}) {
    return connect_db().scalar(sql, params).toInt();
  }
  // An ASSERT cannot be used in a function that returns a value, so a manager that failed to open
  // is recorded as a failure here and null is still handed back.
  CategoryManagerWindow* open_manager(products::ProductsListTab* page) {
    page->toolbar_button(2)->click();
    flush_events();
    EXPECT_NE(page->category_manager(), nullptr);
    return page->category_manager();
  }
  // Searches the window again at each call instead of keeping a pointer, which is why a null
  // result serves as the proof that the form has closed.
  CategoryForm* form() { return open_dialog<CategoryForm>(window.get()); }
  // Presses a row's delete button; the picker it opened, or null.
  ReassignPicker* press_delete(CategoryManagerWindow* manager, int row) {
    // Which dialog follows depends on the category: one with products and a possible target gets
    // the picker, an empty one a yes/no question, and one whose products have nowhere to go a
    // warning. The last two give null here.
    manager->delete_button(row)->click();
    flush_events();
    return open_dialog<ReassignPicker>(window.get());
  }
  // Holds the messages in the order they were shown. Comparing it with a one-item list therefore
  // also proves that no second message appeared.
  QStringList texts() const {
    QStringList out;
    for (const ShownBox& b : boxes->boxes) out << b.text;
    return out;
  }
};

// The raw materials row and the nameless row sit between the visible ones in the table, so row 1
// of the manager is the fourth category inserted, not the second.
TEST_F(CategoryManagerTest, ListsTheCatalogueCategoriesWithCountsAndNamesInTheLanguage) {
  QImage wide(200, 100, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  ASSERT_TRUE(wide.save(dir->file("wide.png")));
  QFile junk(dir->file("junk.png"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture");
  // Closing writes out the buffered bytes, so the manager finds a file that exists but cannot be
  // decoded.
  junk.close();
  const qint64 drinks = category("مشروبات", "Drinks", "Boissons", dir->file("wide.png"));
  category(kRaw);
  category("");
  // No file called gone.png is ever written, which makes this the case of a stored path whose
  // picture is missing.
  category("خضار", "", "Légumes", dir->file("gone.png"));
  category("فواكه", "Fruit", "", dir->file("junk.png"));
  add_product("1", "Cola", {{"category_id", drinks}});
  add_product("2", "Water", {{"category_id", drinks}});
  // Has no category, so it must not add to any badge: the expected counts stay 2, 0, 0.
  add_product("3", "Loose");

  // A blank translation falls back to the stored Arabic name: خضار has no English name and keeps
  // its own in "en", فواكه has no French name and keeps its own in "fr".
  const struct {
    const char* lang;
    QStringList names;
  } cases[] = {
      {"ar", {"مشروبات", "خضار", "فواكه"}},
      {"en", {"Drinks", "خضار", "Fruit"}},
      {"fr", {"Boissons", "Légumes", "فواكه"}},
  };
  // The rows are inserted once and only the page is rebuilt, so a difference between rounds comes
  // from the language alone.
  for (const auto& c : cases) {
    products::ProductsListTab* page = make_page(c.lang);
    CategoryManagerWindow* manager = open_manager(page);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->shown_names(), c.names) << c.lang;
    EXPECT_EQ(manager->badges(), (QStringList{"2", "0", "0"}));
    EXPECT_TRUE(manager->row_has_picture(0));
    EXPECT_FALSE(manager->row_has_picture(1));  // the file is gone
    EXPECT_FALSE(manager->row_has_picture(2));  // not a picture
    EXPECT_EQ(manager->empty_label(), nullptr);
  }
}

TEST_F(CategoryManagerTest, OnlyRawMaterialsAndNamelessRowsShowTheEmptyList) {
  category(kRaw);
  category("");
  products::ProductsListTab* page = make_page("en");
  CategoryManagerWindow* manager = open_manager(page);
  // The table holds two rows, yet neither belongs in the list, so the manager has to judge
  // emptiness by what it shows and not by the size of the table.
  EXPECT_EQ(manager->row_count(), 0);
  ASSERT_NE(manager->empty_label(), nullptr);
  EXPECT_EQ(manager->empty_label()->text(), _("inv_no_categories"));
}

TEST_F(CategoryManagerTest, OpeningRebuildsThePageMapsAndAnAddShowsEverywhere) {
  products::ProductsListTab* page = make_page("en");
  // Inserted after make_page, so the maps built with the page cannot contain it. Finding Drinks in
  // them below shows that they were read again.
  category("مشروبات", "Drinks");  // written behind the page's back
  CategoryManagerWindow* manager = open_manager(page);
  EXPECT_TRUE(page->category_maps().display_to_id.contains("Drinks"));

  manager->add_button()->click();
  flush_events();
  CategoryForm* add = form();
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->editing());
  // A new category has no picture to take away and no stored row to delete, so neither button is
  // created at all.
  EXPECT_EQ(add->remove_button(), nullptr);
  EXPECT_EQ(add->delete_button(), nullptr);
  EXPECT_EQ(add->lbl_title()->text(), "Add New Category");
  // The blanks around the name are deliberate: the log query at the end matches the trimmed text
  // exactly and would count 0 if they had been stored.
  add->name_entry("ar")->setText("  خضار ");
  add->name_entry("en")->setText("Vegetables");
  add->confirm_button()->click();
  flush_events();
  EXPECT_EQ(form(), nullptr);
  EXPECT_EQ(texts(), QStringList{_("category_added_success")});
  EXPECT_EQ(manager->shown_names(), (QStringList{"Drinks", "Vegetables"}));
  EXPECT_TRUE(page->category_maps().display_to_id.contains("Vegetables"));
  // One store serves both screens: the log row is written here too.
  EXPECT_EQ(count("SELECT COUNT(*) FROM activity_log WHERE entity_name = 'خضار'"), 1);
}

// The form opens on the tab of the name in the interface language, whether it adds a category or
// edits one.
TEST_F(CategoryManagerTest, TheFormOpensOnTheNameInTheInterfaceLanguage) {
  category("مشروبات", "Drinks", "Boissons");
  // The last language is Arabic, whose field holds the stored name itself rather than a
  // translation.
  for (const char* lang : {"en", "fr", "ar"}) {
    SCOPED_TRACE(lang);
    CategoryManagerWindow* manager = open_manager(make_page(lang));
    for (const bool edit : {false, true}) {
      SCOPED_TRACE(edit ? "edit" : "add");
      (edit ? manager->edit_button(0) : manager->add_button())->click();
      flush_events();
      CategoryForm* f = form();
      ASSERT_NE(f, nullptr);
      QLineEdit* field = f->name_entry(lang);
      // The ancestor check proves that the right tab is selected. The visibility check adds that
      // the field is really shown, since isVisible is false while any parent is hidden.
      EXPECT_TRUE(f->tabs()->currentWidget()->isAncestorOf(field));
      EXPECT_TRUE(field->isVisible());
      // Closed without saving, so the table keeps its single row and edit_button(0) stays valid.
      // It also has to be gone before the next round, or form() could return this old one.
      f->close_modal();
      flush_events();
    }
  }
}

TEST_F(CategoryManagerTest, RefusedSavesKeepTheDialogOpenAsTyped) {
  category("مشروبات");
  products::ProductsListTab* page = make_page("en");
  open_manager(page)->add_button()->click();
  flush_events();
  CategoryForm* add = form();
  // Both inputs are judged after trimming: three blanks become an empty name, and the second,
  // without its leading blank, equals the category already stored.
  const struct {
    QString name;
    MessageKind kind;
    QString text;
  } cases[] = {
      {"   ", MessageKind::Warning, _("please_enter_category_name")},
      {" مشروبات", MessageKind::Error, _("category_exists")},
  };
  for (const auto& c : cases) {
    // Dropping the earlier messages lets the size check below count those of this attempt alone.
    boxes->boxes.clear();
    add->name_entry("ar")->setText(c.name);
    add->name_entry("fr")->setText("Boissons");
    add->confirm_button()->click();
    flush_events();
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].kind, c.kind);
    EXPECT_EQ(boxes->boxes[0].text, c.text);
    // Comparing with the same pointer shows that the dialog stayed open, not that a fresh one
    // replaced it. The text checks that follow expect the blanks as typed, so trimming must not
    // reach the field.
    EXPECT_EQ(form(), add);
    EXPECT_EQ(add->name_entry("ar")->text(), c.name);
    EXPECT_EQ(add->name_entry("fr")->text(), "Boissons");
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM categories"), 1);
}

TEST_F(CategoryManagerTest, EditGetsTheStoredNameAndItsDeleteButtonClosesItFirst) {
  const qint64 drinks = category("مشروبات", "Drinks", "Boissons");
  products::ProductsListTab* page = make_page("fr");
  CategoryManagerWindow* manager = open_manager(page);
  manager->edit_button(0)->click();
  flush_events();
  CategoryForm* edit = form();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->name_entry("ar")->text(), "مشروبات");
  EXPECT_EQ(edit->name_entry("fr")->text(), "Boissons");
  EXPECT_EQ(edit->remove_button(), nullptr);
  ASSERT_NE(edit->delete_button(), nullptr);

  // This text must not leak into the question or the success message: both are expected to quote
  // the stored name, even though the page shows the French one.
  edit->name_entry("ar")->setText("typed, never saved");
  // Has to be set before the click, because the question is asked and answered while the click is
  // being handled.
  boxes->answer_yes = true;
  edit->delete_button()->click();
  flush_events();
  EXPECT_EQ(form(), nullptr);
  // One question, then one success message. It is an ASSERT because both entries are indexed next.
  ASSERT_EQ(boxes->boxes.size(), 2u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::YesNo);
  EXPECT_EQ(boxes->boxes[0].title, _("confirm"));
  EXPECT_EQ(boxes->boxes[0].text, _("inv_confirm_delete_category_q", {"مشروبات"}));
  EXPECT_EQ(boxes->boxes[1].text, _("inv_category_deleted_named", {"مشروبات"}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE id = ?", {drinks}), 0);
  EXPECT_EQ(manager->row_count(), 0);
  EXPECT_FALSE(page->category_maps().display_to_id.contains("Boissons"));
}

TEST_F(CategoryManagerTest, AnEditSavesTheNamesAndRefreshesTheList) {
  category("مشروبات", "Drinks");
  products::ProductsListTab* page = make_page("en");
  CategoryManagerWindow* manager = open_manager(page);
  manager->edit_button(0)->click();
  flush_events();
  CategoryForm* edit = form();
  // The blanks around the translation are trimmed too: both the list and the page's map must hold
  // "Cold drinks".
  edit->name_entry("en")->setText(" Cold drinks ");
  edit->confirm_button()->click();
  flush_events();
  EXPECT_EQ(form(), nullptr);
  EXPECT_EQ(texts(), QStringList{_("category_updated_success")});
  EXPECT_EQ(manager->shown_names(), QStringList{"Cold drinks"});
  EXPECT_TRUE(page->category_maps().display_to_id.contains("Cold drinks"));
}

TEST_F(CategoryManagerTest, DeletingMovesTheProductsToThePickedCategory) {
  const qint64 drinks = category("مشروبات", "Drinks");
  category(kRaw);
  category("");
  const qint64 food = category("طعام", "Food");
  const qint64 fruit = category("فواكه", "Fruit");
  add_product("1", "Cola", {{"category_id", drinks}});
  add_product("2", "Water", {{"category_id", drinks}});
  products::ProductsListTab* page = make_page("en");
  CategoryManagerWindow* manager = open_manager(page);
  ReassignPicker* picker = press_delete(manager, 0);
  ASSERT_NE(picker, nullptr);
  // Stored names, never raw materials, unnamed rows or the category itself.
  EXPECT_EQ(combo_items(picker->target_combo()), (QStringList{"طعام", "فواكه"}));
  EXPECT_EQ(picker->target_combo()->currentText(), "طعام");
  EXPECT_EQ(picker->message_label()->text(), _("inv_reassign_category_msg", {"مشروبات", 2}));

  // None of these is the full stored name of a target: "Food" is only a translation, "طعا" is the
  // beginning of طعام, and the last is blank. Confirm must then do nothing, because guessing could
  // move the products to the wrong category.
  for (const char* typed : {"Food", "طعا", ""}) {
    picker->target_combo()->setEditText(QString::fromUtf8(typed));
    picker->confirm_button()->click();
    flush_events();
    EXPECT_EQ(open_dialog<ReassignPicker>(window.get()), picker) << typed;
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE category_id = ?", {drinks}), 2);
  }
  // Index 1 is فواكه. Since طعام at index 0 was preselected, both products landing in Fruit shows
  // that the choice was used and not the default.
  picker->target_combo()->setCurrentIndex(1);
  picker->confirm_button()->click();
  flush_events();
  EXPECT_EQ(open_dialog<ReassignPicker>(window.get()), nullptr);
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE category_id = ?", {fruit}), 2);
  EXPECT_EQ(texts(), QStringList{_("inv_category_deleted_named", {"مشروبات"})});
  EXPECT_EQ(manager->shown_names(), (QStringList{"Food", "Fruit"}));
  EXPECT_EQ(manager->badges(), (QStringList{"0", "2"}));
  // The target that was not picked must survive the delete.
  EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE id = ?", {food}), 1);
}

// Covers both ways out of a delete: row 0 has a product and opens the picker, while row 2 is empty
// and only raises the yes/no question.
TEST_F(CategoryManagerTest, CancellingThePickerOrTheQuestionChangesNothing) {
  const qint64 drinks = category("مشروبات");
  category("طعام");
  const qint64 empty = category("فارغ");
  add_product("1", "Cola", {{"category_id", drinks}});
  products::ProductsListTab* page = make_page("en");
  CategoryManagerWindow* manager = open_manager(page);
  ReassignPicker* picker = press_delete(manager, 0);
  ASSERT_NE(picker, nullptr);
  picker->cancel_button()->click();
  flush_events();
  boxes->answer_yes = false;
  manager->delete_button(2)->click();
  flush_events();
  // The single message is the question for row 2, so cancelling the picker was silent.
  EXPECT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE id IN (?, ?)", {drinks, empty}), 2);
  // A tombstone left here would tell the sync to remove a category that still exists.
  EXPECT_EQ(count("SELECT COUNT(*) FROM deleted_records"), 0);
  EXPECT_EQ(manager->row_count(), 3);
}

TEST_F(CategoryManagerTest, ACategoryNoOtherCanTakeIsRefusedWithItsCount) {
  const qint64 drinks = category("مشروبات");
  category(kRaw);
  add_product("1", "Cola", {{"category_id", drinks}});
  add_product("2", "Tea", {{"category_id", drinks}});
  products::ProductsListTab* page = make_page("en");
  // Raw materials is the only other category and may not receive products, so there is no target
  // to offer and no picker opens.
  EXPECT_EQ(press_delete(open_manager(page), 0), nullptr);
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Warning);
  EXPECT_EQ(boxes->boxes[0].text, _("inv_only_category_cannot_delete", {"مشروبات", 2}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM categories"), 2);
}

TEST_F(CategoryManagerTest, TheEditorsQuickAddOpensThePagesFormAndSelectsTheNewCategory) {
  category("مشروبات", "Drinks");
  products::ProductsListTab* page = make_page("en");
  page->add_product_dialog();
  flush_events();
  ProductEditorDialog* editor = page->product_editor();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->button("add_category_btn"), nullptr);
  // The form belongs to the page and not to the editor, yet the editor must still learn of the new
  // category: the checks below expect it listed and selected under its English name.
  editor->button("add_category_btn")->click();
  flush_events();
  CategoryForm* add = form();
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->lbl_title()->text(), _("add_new_category"));
  add->name_entry("ar")->setText("عصائر");
  add->name_entry("en")->setText("Juice");
  add->confirm_button()->click();
  flush_events();
  EXPECT_EQ(form(), nullptr);
  EXPECT_EQ(editor->category_combo()->currentText(), "Juice");
  EXPECT_EQ(combo_items(editor->category_combo()), (QStringList{"Drinks", "Juice"}));
  EXPECT_TRUE(page->category_maps().display_to_id.contains("Juice"));
}

TEST_F(CategoryManagerTest, ManagerDialogsAndPickerFitTillScreensInBothDirections) {
  // The long names put pressure on the list, the form and the picker in each language. The product
  // below makes row 0 need the picker, with Food as its target.
  const qint64 drinks = category("مشروبات طويلة الاسم جدا للتجربة على الشاشة",
                                 "Drinks with a rather long English name for the list",
                                 "Boissons et jus de fruits au nom assez long pour la liste");
  category("طعام", "Food");
  add_product("1", "Cola", {{"category_id", drinks}});
  for (const char* lang : kAuditLanguages) {
    for (const QSize& size : kAuditSizes) {
      const QString where = QString("%1 %2").arg(lang).arg(size.width());
      // Each language and size pair starts from a new page, so the layout of one size cannot carry
      // over to the next.
      products::ProductsListTab* page = make_page(lang);
      ASSERT_TRUE(show_on_screen(window.get(), size));
      CategoryManagerWindow* manager = open_manager(page);
      flush_events();
      QStringList problems = audit_layout(window.get());
      EXPECT_TRUE(problems.isEmpty()) << where.toStdString() << " manager\n"
                                      << problems.join('\n').toStdString();

      manager->add_button()->click();
      flush_events();
      problems = audit_layout(window.get());
      EXPECT_TRUE(problems.isEmpty()) << where.toStdString() << " add\n"
                                      << problems.join('\n').toStdString();
      // The layout audit covers the window as a whole. This asks in addition that the button can
      // be reached without scrolling.
      EXPECT_TRUE(fully_in_view(form()->confirm_button())) << where.toStdString();
      // Leaving by cancel adds no category, so the later rounds see the same two rows.
      form()->cancel_button()->click();
      flush_events();

      manager->edit_button(0)->click();
      flush_events();
      problems = audit_layout(window.get());
      EXPECT_TRUE(problems.isEmpty()) << where.toStdString() << " edit\n"
                                      << problems.join('\n').toStdString();
      EXPECT_TRUE(fully_in_view(form()->delete_button())) << where.toStdString();
      form()->close_modal();
      flush_events();

      ReassignPicker* picker = press_delete(manager, 0);
      ASSERT_NE(picker, nullptr);
      problems = audit_layout(window.get());
      EXPECT_TRUE(problems.isEmpty()) << where.toStdString() << " picker\n"
                                      << problems.join('\n').toStdString();
      // The picker lies over the manager and is closed first. Once both are gone, the keyboard
      // focus must be back in the page's search field, ready for typing or a scan.
      picker->close_modal();
      manager->close_modal();
      flush_events();
      EXPECT_TRUE(page->search_row()->search_entry()->hasFocus()) << where.toStdString();
    }
  }
}

}  // namespace
}  // namespace pos::test
