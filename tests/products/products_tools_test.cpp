/*
 * Drives the products page's import, export, editor and filter the way a till user does, through
 * its buttons and dialogs, and checks the result in the database, the table, the message boxes or
 * the written file. Import and export run on after the click that starts them, so the helpers wait
 * until they stop running and then flush events before a test looks at anything. File choosers and
 * the save dialog are replaced by functions that return a prepared path. The export and filter
 * fixtures build on the import fixture and share its helpers.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>

#include "core/db.h"
#include "core/translator.h"
#include "products/advanced_filter_dialog.h"
#include "products/logic/table_prefs.h"
#include "products/products_export.h"
#include "products/products_import.h"
#include "products/products_table.h"
#include "products/search_row.h"
#include "products/tools_progress_dialog.h"
#include "products_editor/product_editor.h"
#include "products_widget_fixture.h"
#include "support/widget_test_util.h"
#include "support/zip_read.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/save_dialog.h"

namespace pos::test {
namespace {

using products::ProductsListTab;

class ProductsToolsTest : public ProductsWidgetTest {
 protected:
  // Writes into the test's temporary folder. The file is closed when f goes out of scope, so the
  // bytes are on disk before the caller hands the path to an import. A failed open is recorded,
  // but the path is still returned.
  QString write_file(const QString& name, const QByteArray& bytes) {
    const QString path = dir->file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Imports `path` through the page's button and waits for the result and the reload.
  void import_through_button(ProductsListTab* page, const QString& path) {
    // The chooser answers with the path at once, so no file dialog blocks the test. The lambda
    // keeps its own copy of the path, because the importer holds on to it after this helper
    // returns.
    page->importer()->set_file_chooser([path](QWidget*) { return path; });
    page->toolbar_button(1)->click();
    // A failed ASSERT leaves only this helper; the calling test goes on. The import must end
    // before the reload is awaited, or the table could still be idle with its old rows.
    ASSERT_TRUE(wait_until([page] { return !page->importer()->running(); }));
    ASSERT_TRUE(wait_loaded(page));
    flush_events();
  }
  // Runs a query with a single result, read as a 64-bit number. A value that doesn't convert reads
  // as 0.
  qint64 count(const char* sql) {
    auto conn = connect_db();
    return conn.scalar(QString::fromUtf8(sql)).toLongLong();
  }
  void double_click_row(ProductsListTab* page, const QString& barcode) {
    CustomTreeTable* table = page->products_table()->table();
    // The position among the table's children serves as the model row. An unknown barcode gives an
    // empty id, indexOf then gives -1, and the ASSERT below stops before a click lands nowhere.
    const QStringList ids = table->get_children();
    const int row = static_cast<int>(ids.indexOf(row_of(page, barcode)));
    ASSERT_GE(row, 0);
    QTableView* body = table->body();
    const QPoint at = body->visualRect(body->model()->index(row, 0)).center();
    // visualRect answers in viewport coordinates, so the events go to the viewport and not to the
    // view around it.
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(body->viewport(), Qt::LeftButton, {}, at);
    // A mouse lets go after its double click.
    QTest::mouseRelease(body->viewport(), Qt::LeftButton, {}, at);
    flush_events();
  }
};

TEST_F(ProductsToolsTest, AnImportStoresReloadsAndReports) {
  add_product("OLD", "Old");
  ProductsListTab* page = make_page();
  // The quoted name holds a comma and must stay one cell. Two data lines follow the heading line,
  // hence the 2 in the success text.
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

  // Boxes pile up over a test, so the list is emptied before the next import is expected to give
  // exactly one.
  boxes->boxes.clear();
  import_through_button(page, dir->file("missing.csv"));
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Error);
}

// A pipe without a writer, a device that never ends or a folder chosen as the file: refused before
// anything reads it.
TEST_F(ProductsToolsTest, AnImportOfWhatIsNotARegularFileIsRefusedUnread) {
  ProductsListTab* page = make_page();
  const QString fifo = dir->file("pipe.csv");
  // Opening a pipe for reading blocks until a writer comes, so an importer that opened it
  // unchecked would hang here.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {fifo, QString("/dev/zero"), dir->path()}) {
    boxes->boxes.clear();
    page->importer()->set_file_chooser([path](QWidget*) { return path; });
    page->toolbar_button(1)->click();
    const bool ended = wait_until([page] { return !page->importer()->running(); });
    // This has to come before the ASSERT, which leaves the test at once and would leave a blocked
    // reader behind.
    if (!ended) {
      // Lets a reader stuck in the pipe go.
      const int w = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
      // With O_NONBLOCK the open fails when nobody is reading, so there may be nothing to close.
      // When it succeeds, the open releases the blocked reader and the close gives it an end of
      // file.
      if (w >= 0) ::close(w);
    }
    ASSERT_TRUE(ended) << path.toStdString();
    flush_events();
    ASSERT_EQ(boxes->boxes.size(), 1u) << path.toStdString();
    EXPECT_EQ(boxes->boxes[0].text, _("pt_import_error", {_("file_not_regular")}));
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 0);
}

// A main window with a cloud manager: it counts the direct syncs asked of it.
class SyncingWindow : public QWidget, public DirectSyncHost {
 public:
  void trigger_direct_sync() override { ++syncs; }
  int syncs = 0;
};

// Runs a refused import and then a good one on the same page, so the counter has to stay at 0 and
// then reach exactly 1.
TEST_F(ProductsToolsTest, OnlyAStoredImportAsksTheCloudForAPush) {
  SyncingWindow host;
  host.resize(1366, 768);
  UserData admin;
  admin.username = QStringLiteral("admin");
  admin.role = QStringLiteral("admin");
  // Built by hand, since the window of make_page is a plain QWidget without trigger_direct_sync.
  // The page is a child of host and dies with it at the end of the test body, before TearDown
  // removes the temporary folder.
  auto* page = new ProductsListTab(&host, admin);
  auto* layout = new QHBoxLayout(&host);
  layout->addWidget(page);
  host.show();
  ASSERT_TRUE(wait_loaded(page));
  // The stock "x" is no number, so this file is refused; the next one differs only in having 3
  // there.
  import_through_button(page, write_file("bad.csv", "barcode,name,stock\n1,A,x\n"));
  EXPECT_EQ(host.syncs, 0);
  import_through_button(page, write_file("good.csv", "barcode,name,stock\n1,A,3\n"));
  EXPECT_EQ(host.syncs, 1);
  EXPECT_FALSE(row_of(page, "1").isEmpty());
}

// Cancels an import in flight. How many lines get stored depends on timing, so the test reads the
// real count from the database and expects the message to name that same number out of 20000.
TEST_F(ProductsToolsTest, CancelStopsTheImportAndSaysHowManyLinesAreStored) {
  ProductsListTab* page = make_page();
  QByteArray csv = "barcode,name\n";
  // Barcodes run from 0 to 19999, so no line repeats another, and the file is large enough to be
  // cancelled midway.
  for (int i = 0; i < 20000; ++i) csv += QByteArray::number(i) + ",P\n";
  // Called directly, because import_through_button would wait for the end. No events are processed
  // between the start and the click on cancel, which keeps the cancel early.
  page->importer()->import_file(write_file("big.csv", csv));
  ASSERT_NE(page->importer()->progress_dialog(), nullptr);
  page->importer()->progress_dialog()->cancel_button()->click();
  ASSERT_TRUE(wait_until([page] { return !page->importer()->running(); }, 20000));
  flush_events();
  EXPECT_EQ(page->importer()->progress_dialog(), nullptr);
  const qint64 stored = count("SELECT COUNT(*) FROM products");
  EXPECT_LT(stored, 20000);
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Info);
  EXPECT_EQ(boxes->boxes[0].text, _("pt_import_stopped_stored", {stored, 20000}));
}

// Gives each fault the same details, so that any difference between the texts comes from the fault
// alone. The language is global here; TearDown sets it back.
TEST_F(ProductsToolsTest, EveryRefusalIsToldWithItsLineInEachLanguage) {
  using products::ImportFault;
  const ImportFault faults[] = {ImportFault::not_text,         ImportFault::unclosed_quote,
                                ImportFault::text_after_quote, ImportFault::no_barcode,
                                ImportFault::no_name,          ImportFault::missing_cell,
                                ImportFault::not_a_number,     ImportFault::not_a_whole_number,
                                ImportFault::too_large,        ImportFault::database};
  for (const char* lang : {"ar", "en", "fr"}) {
    translator().set_language(lang);
    QSet<QString> texts;
    for (ImportFault fault : faults) {
      const QString text =
          products::import_refusal_text({fault, 4217, "price", "1,5", "disk I/O error"});
      // The line number must appear as plain digits in Arabic too, without a thousands separator.
      EXPECT_TRUE(text.contains("4217")) << lang << " " << text.toStdString();
      // A text with "pt_import" in it would be a bare translation key shown to the user.
      EXPECT_FALSE(text.contains("pt_import")) << lang << " " << text.toStdString();
      texts.insert(text);
    }
    // The set drops equal texts, so ten entries for ten faults prove that no two faults share a
    // message.
    EXPECT_EQ(texts.size(), static_cast<qsizetype>(std::size(faults))) << lang;
  }
}

// An empty path from the chooser stands for a cancelled choice. No wait is needed, as nothing may
// have started.
TEST_F(ProductsToolsTest, ACancelledChoiceImportsNothing) {
  ProductsListTab* page = make_page();
  page->importer()->set_file_chooser([](QWidget*) { return QString(); });
  page->import_products();
  flush_events();
  EXPECT_FALSE(page->importer()->running());
  EXPECT_TRUE(boxes->boxes.empty());
}

// Covers three cases in order: the handler called directly with nothing selected, a double click
// on a fresh table, and a double click on B2 while B1 is selected. The last one would open B1 if
// the editor took the earlier selection.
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
  // Closing the editor must hand the focus back to the search field, so the next typed or scanned
  // text lands there.
  EXPECT_TRUE(page->search_row()->search_entry()->hasFocus());

  // With another row selected before, the row double-clicked is the one edited.
  page->products_table()->table()->selection_set(row_of(page, "B1"));
  double_click_row(page, "B2");
  ASSERT_NE(page->product_editor(), nullptr);
  EXPECT_EQ(page->product_editor()->entry("barcode_ent")->text(), "B2");
}

TEST_F(ProductsToolsTest, TheAddButtonOpensANewProductAndASaveReloadsTheList) {
  {
    // The category has to be stored before the page is made, because the page loads its lists
    // then. The braces let go of the connection first.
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
  // The reload after a save runs on its own, so the test waits for the row to appear. If it never
  // does, the last message box explains the failure.
  ASSERT_TRUE(wait_until([&] { return !row_of(page, "NEW9").isEmpty(); }))
      << (boxes->boxes.empty() ? std::string() : boxes->boxes.back().text.toStdString());
}

// Rows of the written sheet and the texts of its first row's cells.
struct Written {
  int rows = 0;
  QStringList headings;
};

// Replaces the program-wide question for a save path by one that returns answer_ and records the
// suggested name and the number of calls. A test sets answer_ before it exports; left unset, it is
// an empty path and acts as a cancelled save.
class ProductsExportTest : public ProductsToolsTest {
 protected:
  void SetUp() override {
    ProductsToolsTest::SetUp();
    previous_ = set_save_path_asker([this](QWidget*, const QString&, const QString& suggested) {
      suggested_ = suggested;
      ++asked_;
      return answer_;
    });
  }
  // The installed function captures this fixture, so the former one must be back before the
  // fixture is destroyed.
  void TearDown() override {
    set_save_path_asker(previous_);
    ProductsToolsTest::TearDown();
  }
  // For exports that really start. The long limit leaves room for hundreds of rows.
  void export_and_wait(ProductsListTab* page) {
    page->toolbar_button(3)->click();
    ASSERT_TRUE(wait_until([page] { return !page->exporter()->running(); }, 20000));
    flush_events();
  }
  // Reads the xlsx as the zip of XML files it is, without a spreadsheet library. Cells with text
  // hold only an index into a shared list, so the headings take two steps: collect the shared
  // strings, then look up the indexes found in row 1.
  Written read_back(const QString& path) {
    Written w;
    const QString sheet = unzip_member(path, "xl/worksheets/sheet1.xml");
    // The heading row is taken off: three row elements give 2. The space in the pattern keeps out
    // other elements whose names start with "row".
    w.rows = static_cast<int>(sheet.count(QStringLiteral("<row "))) - 1;
    QStringList shared;
    // Expects one plain text element per entry. The order of matches has to equal the shared
    // index, so a skipped entry would shift all later headings.
    static const QRegularExpression si(QStringLiteral("<si><t[^>]*>(.*?)</t></si>"));
    auto it = si.globalMatch(unzip_member(path, "xl/sharedStrings.xml"));
    while (it.hasNext()) shared << it.next().captured(1);
    // Cuts out what lies between the start of row 1 and the first row end after it, so indexes
    // from data rows aren't taken for headings.
    const QString first = sheet.section(QStringLiteral("<row r=\"1\""), 1).section("</row>", 0, 0);
    static const QRegularExpression v(QStringLiteral("<v>([0-9]+)</v>"));
    // An index of 4 picks the fifth shared string. One beyond the list yields an empty heading, as
    // value() checks the range.
    auto cells = v.globalMatch(first);
    while (cells.hasNext()) w.headings << shared.value(cells.next().captured(1).toInt());
    return w;
  }

  SavePathAsker previous_;
  QString answer_;
  QString suggested_;
  int asked_ = 0;
};

// The emptiness check must come before the question for a path, which the count of 0 calls shows.
TEST_F(ProductsExportTest, AnEmptyListWarnsWithoutAskingForAFile) {
  ProductsListTab* page = make_page();
  page->export_products();
  EXPECT_EQ(asked_, 0);
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Warning);
  EXPECT_EQ(boxes->boxes[0].text, _("pt_export_empty"));
}

TEST_F(ProductsExportTest, ACancelledSaveWritesNothingAndSaysNothing) {
  add_product("1", "Tea");
  ProductsListTab* page = make_page();
  page->export_products();
  EXPECT_EQ(asked_, 1);
  // The suggested name carries eight digits, an underscore and six digits between "products_" and
  // the extension.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^products_\\d{8}_\\d{6}\\.xlsx$"))
                  .match(suggested_)
                  .hasMatch())
      << suggested_.toStdString();
  EXPECT_FALSE(page->exporter()->running());
  EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(ProductsExportTest, EveryRowOfTheListIsWrittenThoughTheTableReadOnlyItsFirstWindows) {
  // Starting at 100000 gives every barcode six digits and none twice.
  for (int i = 0; i < 750; ++i)
    add_product(QString::number(100000 + i), QStringLiteral("P%1").arg(i));
  ProductsListTab* page = make_page();
  // Guards the test's own premise: if the table had already read all 750 rows, the export would
  // not have to fetch any itself.
  ASSERT_LT(page->products_table()->products_full_data().size(), 750);
  products::store_hidden_columns({QStringLiteral("cost"), QStringLiteral("expiry")});
  page->apply_column_visibility();
  answer_ = dir->file("all");  // the extension is added
  export_and_wait(page);
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Info);
  EXPECT_EQ(boxes->boxes[0].text, _("pt_export_success", {750}));
  const Written w = read_back(dir->file("all.xlsx"));
  EXPECT_EQ(w.rows, 750);
  // Ten columns remain once cost and expiry are hidden.
  EXPECT_EQ(w.headings.size(), 10);
  EXPECT_FALSE(w.headings.contains(_("cost"))) << w.headings.join(',').toStdString();
}

// The product has both units, and its carton picture names a file that is never made. The exported
// row must therefore show the carton's name and price but fall back to the piece picture, with no
// "no image" text.
TEST_F(ProductsExportTest, ACartonRowIsWrittenAsShownWithThePiecePicture) {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  ASSERT_TRUE(image.save(dir->file("piece.png")));
  add_product("C1", "Soda",
              {{"can_sell_carton", 1},
               {"unit", QString::fromUtf8("علبة|6")},
               {"price", 5.0},
               {"carton_price", 28.0},
               {"image_path", dir->file("piece.png")},
               {"carton_image", dir->file("no_carton.png")}});
  ProductsListTab* page = make_page();
  // The switch is made in the table before the export, which has to follow what is shown. The
  // carton price 28.0 is then written as "28.00", where the piece would give its 5.0.
  page->switch_product_unit(row_of(page, "C1"), products::Unit::carton);
  answer_ = dir->file("carton.xlsx");
  export_and_wait(page);
  const QString strings = unzip_member(answer_, "xl/sharedStrings.xml");
  EXPECT_TRUE(strings.contains(QString::fromUtf8("علبة"))) << strings.toStdString();
  EXPECT_TRUE(strings.contains("28.00"));
  EXPECT_FALSE(strings.contains(_("pt_no_image")));
  EXPECT_TRUE(unzip_member(answer_, "xl/drawings/drawing1.xml").contains("<xdr:pic>"));
}

// Stocks of 1 and 0 count as low and 80 does not, so two of the three rows are exported and
// reported.
TEST_F(ProductsExportTest, AFilteredListWritesOnlyItsRows) {
  add_product("1", "low", {{"stock", 1}});
  add_product("2", "plenty", {{"stock", 80}});
  add_product("3", "low too", {{"stock", 0}});
  ProductsListTab* page = make_page();
  page->advanced_filter_dialog();
  page->filter_dialog()->low_stock_box()->setChecked(true);
  page->filter_dialog()->apply();
  ASSERT_TRUE(wait_loaded(page));
  answer_ = dir->file("low.xlsx");
  export_and_wait(page);
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].text, _("pt_export_success", {2}));
  EXPECT_EQ(read_back(answer_).rows, 2);
}

TEST_F(ProductsExportTest, AnUnwritablePlaceGivesTheErrorBox) {
  add_product("1", "Tea");
  ProductsListTab* page = make_page();
  // The folders don't exist, so the file can't be created there.
  answer_ = dir->file("no/such/folder/p.xlsx");
  export_and_wait(page);
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(boxes->boxes[0].title, _("error"));
  // Formatting the message with an empty detail leaves its fixed opening words, so the reason
  // after them may vary between systems.
  EXPECT_TRUE(boxes->boxes[0].text.startsWith(_("pt_export_error", {""})))
      << boxes->boxes[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(answer_));
}

// Adds a reader for the loaded barcodes. They are sorted as text, so tests compare which rows are
// shown and not their order.
class ProductsFilterTest : public ProductsToolsTest {
 protected:
  QStringList shown(ProductsListTab* page) {
    QStringList out;
    for (const auto& record : page->products_table()->products_full_data())
      out << record.row.barcode;
    out.sort();
    return out;
  }
};

// Applies three filters in turn to the same four products. Before any filter the raw material, 4,
// is left out. The category then gives 1 and 2, low stock gives 1, 3 and 4 with stocks 2, 1 and 0,
// and the stored Arabic name typed by hand gives 1 and 2 again.
TEST_F(ProductsFilterTest, TheChoiceReloadsTheTableAndTheDialogCloses) {
  {
    auto conn = connect_db();
    conn.execute(QStringLiteral("INSERT INTO categories (name, name_en) VALUES (?, 'Drinks')"),
                 {QString::fromUtf8("مشروبات")});
    conn.commit();
  }
  // Relies on the category inserted above, the first in the table, having id 1.
  add_product("1", "cola", {{"stock", 2}, {"category_id", 1}});
  add_product("2", "water", {{"stock", 40}, {"category_id", 1}});
  add_product("3", "chips", {{"stock", 1}});
  add_product("4", "flour", {{"stock", 0}, {"is_raw_material", 1}});
  ProductsListTab* page = make_page("en");
  EXPECT_EQ(shown(page), (QStringList{"1", "2", "3"}));
  // Typed but never searched for: if the filter took it into account, "water" would be missing
  // from the result below.
  page->search_row()->search_entry()->setText("cola");

  page->advanced_filter_dialog();
  auto* dialog = page->filter_dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->low_stock_box()->isChecked());
  EXPECT_EQ(dialog->category_combo()->currentText(), page->all_label());
  dialog->category_combo()->setCurrentText("Drinks");
  dialog->apply_button()->click();
  flush_events();
  EXPECT_EQ(page->filter_dialog(), nullptr);
  ASSERT_TRUE(wait_loaded(page));
  EXPECT_EQ(shown(page), (QStringList{"1", "2"}));  // the search text plays no part
  EXPECT_TRUE(page->search_row()->search_entry()->hasFocus());

  // Each opening starts afresh; typed text is a stored name.
  page->advanced_filter_dialog();
  EXPECT_EQ(page->filter_dialog()->category_combo()->currentText(), page->all_label());
  page->filter_dialog()->low_stock_box()->setChecked(true);
  page->filter_dialog()->apply();
  ASSERT_TRUE(wait_loaded(page));
  EXPECT_EQ(shown(page), (QStringList{"1", "3", "4"}));  // raw materials too

  page->advanced_filter_dialog();
  // The page is in English and lists this category as "Drinks", so the stored name is typed into
  // the field instead of picked.
  page->filter_dialog()->category_combo()->setEditText(QString::fromUtf8("مشروبات"));
  page->filter_dialog()->apply();
  ASSERT_TRUE(wait_loaded(page));
  EXPECT_EQ(shown(page), (QStringList{"1", "2"}));
}

// The page loads while the table still exists; the rename afterwards makes only the later read of
// the categories fail. Each test has its own folder, so the damage ends with it.
TEST_F(ProductsFilterTest, UnreadableCategoriesGiveTheErrorBoxAndNoDialog) {
  ProductsListTab* page = make_page();
  {
    auto conn = connect_db();
    conn.execute_script(QStringLiteral("ALTER TABLE categories RENAME TO categories_gone"));
  }
  page->advanced_filter_dialog();
  EXPECT_EQ(page->filter_dialog(), nullptr);
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].kind, MessageKind::Error);
}

}  // namespace
}  // namespace pos::test
