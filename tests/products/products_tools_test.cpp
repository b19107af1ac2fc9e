#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/db.h"
#include "core/translator.h"
#include "products/products_import.h"
#include "products/products_table.h"
#include "products_editor/product_editor.h"
#include "products_widget_fixture.h"
#include "support/widget_test_util.h"
#include "ui/custom_tree_table.h"

namespace pos::test {
namespace {

using products::ProductsListTab;

class ProductsToolsTest : public ProductsWidgetTest {
 protected:
  QString write_file(const QString& name, const QByteArray& bytes) {
    const QString path = dir->file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Imports `path` through the page's button and waits for the result and the reload.
  void import_through_button(ProductsListTab* page, const QString& path) {
    page->importer()->set_file_chooser([path](QWidget*) { return path; });
    page->toolbar_button(1)->click();
    ASSERT_TRUE(wait_until([page] { return !page->importer()->running(); }));
    ASSERT_TRUE(wait_loaded(page));
    flush_events();
  }
  qint64 count(const char* sql) {
    auto conn = connect_db();
    return conn.scalar(QString::fromUtf8(sql)).toLongLong();
  }
  void double_click_row(ProductsListTab* page, const QString& barcode) {
    CustomTreeTable* table = page->products_table()->table();
    const QStringList ids = table->get_children();
    const int row = static_cast<int>(ids.indexOf(row_of(page, barcode)));
    ASSERT_GE(row, 0);
    QTableView* body = table->body();
    const QPoint at = body->visualRect(body->model()->index(row, 0)).center();
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(body->viewport(), Qt::LeftButton, {}, at);
    flush_events();
  }
};

TEST_F(ProductsToolsTest, AnImportStoresReloadsAndReports) {
  add_product("OLD", "Old");
  ProductsListTab* page = make_page();
  const QString path = write_file(
      "p.csv", "barcode,name,price,category\nN1,New one,2.5,Fresh\nN2,\"Two, quoted\",1,Fresh\n");
  import_through_button(page, path);
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Info);
  EXPECT_EQ(boxes->boxes[0].title, _("success"));
  EXPECT_EQ(boxes->boxes[0].text, _("pt_import_success", {2}));
  EXPECT_FALSE(row_of(page, "N1").isEmpty());
  EXPECT_FALSE(row_of(page, "N2").isEmpty());
  EXPECT_FALSE(row_of(page, "OLD").isEmpty());
  // The new category reaches the editor's lists at once.
  EXPECT_TRUE(page->category_maps().display_to_id.contains("Fresh"));
  EXPECT_EQ(page->importer()->progress_dialog(), nullptr);
}

TEST_F(ProductsToolsTest, ARefusedImportNamesTheLineAndStoresNothing) {
  ProductsListTab* page = make_page();
  const QString path = write_file("bad.csv", "barcode,name,price\nN1,A,1\nN2,B,\"1,5\"\n");
  import_through_button(page, path);
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(boxes->boxes[0].title, _("error"));
  EXPECT_EQ(boxes->boxes[0].text,
            _("pt_import_error", {_("pt_import_not_a_number", {3, "price", "1,5"})}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 0);

  boxes->boxes.clear();
  import_through_button(page, dir->file("missing.csv"));
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Error);
}

TEST_F(ProductsToolsTest, ACancelledChoiceImportsNothing) {
  ProductsListTab* page = make_page();
  page->importer()->set_file_chooser([](QWidget*) { return QString(); });
  page->import_products();
  flush_events();
  EXPECT_FALSE(page->importer()->running());
  EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(ProductsToolsTest, DoubleClickOpensTheEditorForTheClickedRowOnly) {
  add_product("B1", "First");
  add_product("B2", "Second");
  ProductsListTab* page = make_page();

  // No row selected: nothing opens.
  page->on_item_double_click();
  EXPECT_EQ(page->product_editor(), nullptr);

  double_click_row(page, "B1");
  ASSERT_NE(page->product_editor(), nullptr);
  EXPECT_TRUE(page->product_editor()->is_editing());
  EXPECT_EQ(page->product_editor()->entry("barcode_ent")->text(), "B1");
  EXPECT_EQ(page->product_editor()->lbl_title()->text(), _("pt_edit_product_title", {"First"}));
  page->product_editor()->close_modal();
  flush_events();

  // With another row selected before, the row double-clicked is the one edited.
  page->products_table()->table()->selection_set(row_of(page, "B1"));
  double_click_row(page, "B2");
  ASSERT_NE(page->product_editor(), nullptr);
  EXPECT_EQ(page->product_editor()->entry("barcode_ent")->text(), "B2");
}

TEST_F(ProductsToolsTest, TheAddButtonOpensANewProductAndASaveReloadsTheList) {
  {
    auto conn = connect_db();
    conn.execute(QStringLiteral("INSERT INTO categories (name) VALUES ('Fresh')"));
    conn.commit();
  }
  ProductsListTab* page = make_page();
  page->toolbar_button(0)->click();
  flush_events();
  ProductEditorDialog* editor = nullptr;
  ASSERT_NE(editor = page->product_editor(), nullptr);
  EXPECT_FALSE(editor->is_editing());
  editor->entry("barcode_ent")->setText("NEW9");
  editor->entry("name_ent")->setText("Brand new");
  // The editor offers the list's own categories.
  ASSERT_GE(editor->category_combo()->findText("Fresh"), 0);
  editor->category_combo()->setCurrentText("Fresh");
  editor->save();
  ASSERT_TRUE(wait_until([&] { return !row_of(page, "NEW9").isEmpty(); }))
      << (boxes->boxes.empty() ? std::string() : boxes->boxes.back().text.toStdString());
}

}  // namespace
}  // namespace pos::test
