// The purchases screen's categories: its manager with every row and the cloud refresh, the add
// and edit dialogs with their follow-ups, the delete, the new-product launcher and its category
// quick-add, on till-sized screens.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <atomic>
#include <memory>
#include <thread>

#include "core/db.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "inventory/entry_row.h"
#include "inventory/inventory_tab.h"
#include "inventory/purchase_form.h"
#include "inventory/stock_table.h"
#include "products/category_form.h"
#include "products/category_manager_window.h"
#include "products/reassign_picker.h"
#include "products_editor/product_editor.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/open_dialogs.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"

namespace pos::inventory {
namespace {

using products::CategoryForm;
using products::CategoryManagerWindow;

// Storing a category under this name is enough to make it the raw materials one: the form then
// locks its name and the delete is refused.
const QString kRaw = QString::fromUtf8(products::kRawMaterialsName);

// The main window stand-in: the sync calls counted, and a cloud pull the test controls.
class CloudHost : public QWidget, public DirectSyncHost {
 public:
  void trigger_direct_sync() override { ++syncs; }
  // An empty function means that there is no pull to run. A test that needs one sets it before the
  // window or tab that asks for it is opened.
  std::function<bool()> category_pull() override { return pull; }
  int syncs = 0;
  std::function<bool()> pull;
};

// Tests share one temporary program folder and database for their whole run, while the host and
// its page can be built several times. The page is a child widget of the host and dies with it, so
// page and dialog pointers taken earlier are stale once the host is replaced.
class InventoryCategoriesTest : public ::testing::Test {
 protected:
  // The widgets go first and the events left over are run here, while the database folder and the
  // counters that the page's callback writes to still exist.
  void TearDown() override {
    host.reset();
    test::flush_events();
  }

  // Replaces the former host and everything in it. The sync counter starts again with the new
  // host, but the refresh counter belongs to the fixture and carries on.
  InventoryTab* open_page(QSize size = QSize(1366, 768)) {
    host = std::make_unique<CloudHost>();
    host->resize(size);
    auto* layout = new QHBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    UserData admin;
    admin.role = QStringLiteral("admin");
    // The activity log is searched for this name later, to show that an added category is logged
    // under the signed-in user.
    admin.full_name = QStringLiteral("Amina");
    page = new InventoryTab(
        host.get(), [this] { ++refreshes; }, admin);
    layout->addWidget(page);
    host->show();
    test::flush_events();
    return page;
  }
  CategoryManagerWindow* open_manager() {
    page->manage_categories_button()->click();
    test::flush_events();
    // A failed expectation does not stop the test, so the caller can still receive null.
    EXPECT_NE(page->category_manager(), nullptr);
    return page->category_manager();
  }
  CategoryForm* form() { return test::open_dialog<CategoryForm>(host.get()); }

  // Translations left out are bound as null strings. Rows are shown in the order they were
  // inserted, which is why tests address them by position.
  static qint64 category(const QString& name, const QString& en = {}, const QString& fr = {}) {
    auto conn = connect_db();
    conn.execute("INSERT INTO categories (name, name_en, name_fr) VALUES (?, ?, ?)",
                 {name, en, fr});
    const qint64 id = conn.last_insert_rowid();
    conn.commit();
    return id;
  }
  // Opens and commits its own connection, so it can also be called from a pull running on another
  // thread.
  static void exec(const QString& sql, const db::Params& params = {}) {
    auto c = connect_db();
    c.execute(sql, params);
    c.commit();
  }
  static int count(const QString& sql, const db::Params& params = {}) {
    return connect_db().scalar(sql, params).toInt();
  }
  QStringList filter_values() const {
    return test::combo_items(page->stock_table()->category_filter());
  }

  // Declared first and so destroyed last, after the widgets that read from the folder.
  test::TempProgramDir dir;
  test::ShownBoxes shown;
  std::unique_ptr<CloudHost> host;
  InventoryTab* page = nullptr;
  int refreshes = 0;
};

TEST_F(InventoryCategoriesTest, ListsEveryRowByItsStoredNameWithoutCounts) {
  test::LanguageGuard guard("en");
  category("مشروبات", "Drinks", "Boissons");
  category(kRaw, "Raw");
  category("");
  open_page();
  CategoryManagerWindow* manager = open_manager();
  // The interface is English and translations exist, yet the manager shows the stored names. Raw
  // materials and the nameless category are listed too.
  EXPECT_EQ(manager->shown_names(), (QStringList{"مشروبات", kRaw, ""}));
  EXPECT_EQ(manager->badges(), (QStringList{"", "", ""}));
  // Row 1 is the raw materials. It has both buttons like other rows; the restrictions come after
  // the click.
  EXPECT_NE(manager->edit_button(1), nullptr);
  EXPECT_NE(manager->delete_button(1), nullptr);
  manager->close_modal();
  test::flush_events();
  // Closing the manager hands the keyboard back to the purchase search, so entry can go on without
  // the mouse.
  EXPECT_TRUE(page->purchase_form()->entry_row()->search_entry()->hasFocus());
}

TEST_F(InventoryCategoriesTest, AddStoresSyncsAndRefreshesListFilterAndScreen) {
  test::LanguageGuard guard("en");
  category("مشروبات", "Drinks");
  open_page();
  // A choice other than the default is made here, so the check at the end can tell that refilling
  // the filter keeps it.
  page->stock_table()->category_filter()->setCurrentText("Drinks");
  CategoryManagerWindow* manager = open_manager();
  manager->add_button()->click();
  test::flush_events();
  CategoryForm* add = form();
  ASSERT_NE(add, nullptr);
  // The remove button belongs to the picture and is present for a new category; the delete button
  // is absent, as there is no stored row yet.
  EXPECT_NE(add->remove_button(), nullptr);
  EXPECT_EQ(add->delete_button(), nullptr);
  EXPECT_EQ(add->tabs()->tabText(0), "العربية");
  add->name_entry("ar")->setText(" خضار ");
  add->name_entry("en")->setText("Vegetables");
  add->confirm_button()->click();
  test::flush_events();
  EXPECT_EQ(form(), nullptr);
  ASSERT_EQ(shown.boxes.size(), 1u);
  // The message shows the name without the spaces typed around it. The manager lists the stored
  // name, while the filter shows the English one, "Vegetables".
  EXPECT_EQ(shown.boxes[0].text, _("inv_category_added_named", {"خضار"}));
  EXPECT_EQ(host->syncs, 1);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(manager->shown_names(), (QStringList{"مشروبات", "خضار"}));
  EXPECT_EQ(filter_values(), (QStringList{_("all"), "Drinks", "Vegetables"}));
  EXPECT_EQ(page->stock_table()->category_filter()->currentText(), "Drinks");
  EXPECT_EQ(count("SELECT COUNT(*) FROM activity_log WHERE user_name LIKE 'Amina%'"), 1);
}

TEST_F(InventoryCategoriesTest, TheHeaderAddsACategoryAndRenewsTheStockFilter) {
  for (const char* lang : {"ar", "en"}) {
    SCOPED_TRACE(lang);
    test::LanguageGuard guard(lang);
    // The database outlives each round, so the categories and the refresh counter are reset. The
    // filter then ends with three entries in both languages: "all", the seeded category and the
    // new one.
    exec("DELETE FROM categories");
    category("مشروبات", "Drinks");
    refreshes = 0;
    open_page();
    // Add category, manage categories, add product, from the left in both directions.
    const int add_x = page->add_category_button()->mapTo(page, QPoint()).x();
    const int manage_x = page->manage_categories_button()->mapTo(page, QPoint()).x();
    const int product_x = page->add_product_button()->mapTo(page, QPoint()).x();
    EXPECT_LT(add_x, manage_x);
    EXPECT_LT(manage_x, product_x);
    EXPECT_TRUE(page->add_category_button()->isVisible());
    EXPECT_EQ(page->add_category_button()->mapTo(page, QPoint()).y(),
              page->manage_categories_button()->mapTo(page, QPoint()).y());
    EXPECT_EQ(page->add_category_button()->text(), _("inv_add_category_btn"));

    page->add_category_button()->click();
    test::flush_events();
    CategoryForm* add = form();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->delete_button(), nullptr);
    // The language tabs start on the reading side, as the page's own tabs do.
    const bool right = QString::fromLatin1(lang) == "ar";
    EXPECT_EQ(test::tab_side_faults(add->tabs(), right), QStringList());
    EXPECT_EQ(test::tab_side_faults(page->tab_view(), right), QStringList());
    add->name_entry("ar")->setText("خضار");
    add->confirm_button()->click();
    test::flush_events();
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(filter_values().size(), 3);
    // Only the Arabic name was typed, so the filter falls back to it in the English round as well.
    EXPECT_EQ(filter_values().last(), "خضار");
    EXPECT_EQ(refreshes, 1);
    // Adding from the header goes straight to the form and does not open the manager behind it.
    EXPECT_EQ(page->category_manager(), nullptr);
  }
}

// The stock sub-tab asks the cloud service for the store's categories once, off the
// user-interface thread, while the feature is on; the filter follows what lands.
TEST_F(InventoryCategoriesTest, TheStockTabPullsTheCategoriesOnceAndTheFilterFollows) {
  test::LanguageGuard guard("en");
  category("مشروبات", "Drinks");
  struct Case {
    const char* what;
    bool feature_on;
    bool updated;
    int calls;
    QStringList filter;
    int console_lines;
  };
  // Filter entries and console lines are what remains after the pull has ended. A failed pull
  // leaves the filter alone and writes one line to stderr, with no message box expected; with the
  // feature off the pull is not called at all.
  const Case cases[] = {
      {"a pull that landed", true, true, 1, {_("all"), "Drinks", "Cloud"}, 0},
      {"a pull that failed", true, false, 1, {_("all"), "Drinks"}, 1},
      {"the feature off", false, true, 0, {_("all"), "Drinks"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes out what the first case's pull stored, so each case starts from Drinks alone.
    exec("DELETE FROM categories WHERE name = 'سحابة'");
    // The switch is set before the tab is built, because the pull starts along with the tab.
    set_plugin_local_state(QStringLiteral("cloud_sync"), c.feature_on);
    std::atomic<int> calls{0};
    std::atomic<bool> release{false};
    host = std::make_unique<CloudHost>();
    // Runs on another thread and holds references to this round's atomics, so it must be over
    // before the round ends. It blocks until released, which lets the test look at the tab while
    // the pull is still open.
    host->pull = [&calls, &release, updated = c.updated] {
      ++calls;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (!updated) return false;
      exec("INSERT INTO categories (name, name_en) VALUES ('سحابة', 'Cloud')");
      return true;
    };
    // Capture starts before the tab exists and is read after the queued answer has been handled,
    // so the failure line falls inside it.
    testing::internal::CaptureStderr();
    UserData admin;
    admin.role = QStringLiteral("admin");
    // Built by hand instead of through open_page, which would make a new host without the pull.
    page = new InventoryTab(
        host.get(), [] {}, admin);
    host->show();
    StockTable* stock = page->stock_table();
    stock->category_filter()->setCurrentText("Drinks");
    // Built before the pull answers.
    EXPECT_EQ(filter_values(), (QStringList{_("all"), "Drinks"}));
    release = true;
    // With the feature off no pull is running, so the wait ends at once; otherwise it lasts until
    // the released pull has answered.
    EXPECT_TRUE(test::wait_until([stock] { return !stock->pull_running(); }, 5000));
    test::flush_events();
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(filter_values(), c.filter);
    EXPECT_EQ(stock->category_filter()->currentText(), "Drinks");
    EXPECT_EQ(console.count("Error pulling categories: "), c.console_lines)
        << console.toStdString();
    host.reset();
    test::flush_events();
  }
}

TEST_F(InventoryCategoriesTest, EditDialogKeepsTheRawMaterialsNameAndReportsEachRefusal) {
  test::LanguageGuard guard("en");
  category("مشروبات");
  const qint64 food = category("طعام");
  category(kRaw);
  open_page();
  CategoryManagerWindow* manager = open_manager();

  // Rows follow the insertion order: 0 is the seeded first category, 1 the one edited below, 2 the
  // raw materials.
  manager->edit_button(2)->click();
  test::flush_events();
  CategoryForm* raw = form();
  ASSERT_NE(raw, nullptr);
  EXPECT_TRUE(raw->name_entry("ar")->isReadOnly());
  EXPECT_EQ(raw->delete_button(), nullptr);
  raw->close_modal();
  test::flush_events();

  manager->edit_button(1)->click();
  test::flush_events();
  CategoryForm* edit = form();
  EXPECT_FALSE(edit->name_entry("ar")->isReadOnly());
  // The cases run in this order on one open form. The last one deletes the row underneath it, so
  // it has to come after the cases that need the row.
  const struct {
    std::function<void()> before;
    QString name;
    QString text;
  } cases[] = {
      {{}, " ", _("inv_enter_category_name_ar")},
      {{}, "مشروبات", _("inv_name_exists")},
      {[food] { exec("DELETE FROM categories WHERE id = ?", {food}); }, "لحوم",
       _("category_vanished")},
  };
  for (const auto& c : cases) {
    shown.boxes.clear();
    // Calling an empty std::function throws, so cases without a preparation step are skipped here.
    if (c.before) c.before();
    edit->name_entry("ar")->setText(c.name);
    edit->confirm_button()->click();
    test::flush_events();
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].text, c.text);
    // A refusal keeps the same form open, so the user can correct the name without typing
    // everything again.
    EXPECT_EQ(form(), edit);
  }
  // None of the three refusals may start a sync or refresh the screen.
  EXPECT_EQ(host->syncs, 0);
  EXPECT_EQ(refreshes, 0);
}

TEST_F(InventoryCategoriesTest, EditPictureChoiceAndRemoval) {
  test::LanguageGuard guard("en");
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::green);
  ASSERT_TRUE(picture.save(dir.file("p.png")));
  const qint64 id = category("مشروبات");
  exec("UPDATE categories SET image_path = ? WHERE id = ?", {dir.file("p.png"), id});
  open_page();
  CategoryManagerWindow* manager = open_manager();
  EXPECT_TRUE(manager->row_has_picture(0));
  manager->edit_button(0)->click();
  test::flush_events();
  CategoryForm* edit = form();
  EXPECT_TRUE(edit->preview_has_picture());
  EXPECT_EQ(edit->image_choice(), dir.file("p.png"));
  // Removing the picture changes the form's choice to an empty text; the stored path stays until
  // the form is confirmed.
  edit->remove_button()->click();
  EXPECT_FALSE(edit->preview_has_picture());
  EXPECT_EQ(edit->image_choice(), "");
  // A file that is not a picture: the camera mark, and the path stays chosen.
  QFile junk(dir.file("junk.png"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("junk");
  junk.close();
  edit->choose_image(dir.file("junk.png"));
  EXPECT_FALSE(edit->preview_has_picture());
  EXPECT_EQ(edit->image_choice(), dir.file("junk.png"));
  // A null path, as from a cancelled file dialog, leaves the choice alone. Clearing a picture
  // therefore goes through clear_image.
  edit->choose_image(QString());  // cancelled
  EXPECT_EQ(edit->image_choice(), dir.file("junk.png"));
  edit->clear_image();
  edit->confirm_button()->click();
  test::flush_events();
  // The cleared choice reaches the database on confirm, and the manager's row loses its picture
  // without being reopened.
  EXPECT_EQ(connect_db().scalar("SELECT image_path FROM categories").toString(), "");
  EXPECT_FALSE(manager->row_has_picture(0));
  EXPECT_EQ(shown.boxes.back().text, _("inv_category_updated_named", {"مشروبات"}));
}

TEST_F(InventoryCategoriesTest, DeleteMovesTheProductsAndReloadsTheStockTable) {
  test::LanguageGuard guard("en");
  const qint64 drinks = category("مشروبات", "Drinks");
  const qint64 food = category("طعام", "Food");
  // The product makes the delete ask where to move it; the picker checked below depends on this
  // row.
  exec("INSERT INTO products (barcode, name, price, category_id) VALUES ('1', 'Cola', 5, ?)",
       {drinks});
  open_page();
  CategoryManagerWindow* manager = open_manager();
  manager->delete_button(0)->click();
  test::flush_events();
  auto* picker = test::open_dialog<products::ReassignPicker>(host.get());
  ASSERT_NE(picker, nullptr);
  // Confirmed without choosing: Food is the one category left to receive the product, and it is
  // already selected.
  picker->confirm_button()->click();
  test::flush_events();
  EXPECT_EQ(count("SELECT category_id FROM products"), food);
  EXPECT_EQ(manager->shown_names(), QStringList{"طعام"});
  EXPECT_EQ(filter_values(), (QStringList{_("all"), "Food"}));
  EXPECT_EQ(host->syncs, 1);
  // Unlike adding, deleting does not call the screen's refresh callback, though it does sync once
  // and renew the filter.
  EXPECT_EQ(refreshes, 0);

  // The raw materials stay, with a message.
  const qint64 raw = category(kRaw);
  shown.boxes.clear();
  // Called directly on the page, to show that the refusal lives in the delete itself and not in
  // the manager's buttons.
  page->delete_category_inventory(raw, kRaw);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, _("category_raw_materials_locked"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE id = ?", {raw}), 1);
}

TEST_F(InventoryCategoriesTest, TheAllChoiceListsEveryProductThroughALanguageSwitch) {
  test::LanguageGuard guard("en");
  const qint64 drinks = category("مشروبات", "Drinks");
  // Bread has no category, so it can only be listed while the filter stands for everything. A
  // count of 2 proves that no category filter was applied.
  exec(
      "INSERT INTO products (barcode, name, price, category_id) VALUES ('1', 'Cola', 5, ?), "
      "('2', 'Bread', 1, NULL)",
      {drinks});
  open_page();
  StockTable* stock = page->stock_table();
  // The table is refilled in the background, so the rows are counted after the refill has ended;
  // an earlier count could still see the old ones.
  const auto rows = [stock] {
    EXPECT_TRUE(test::wait_until([stock] { return !stock->refilling(); }));
    return stock->table()->get_children().size();
  };
  ASSERT_EQ(rows(), 2);
  // The filter shows its English "All"; the interface now speaks Arabic.
  translator().set_language("ar");
  stock->refresh_inventory_table();
  EXPECT_EQ(rows(), 2);
  // A refill of its values keeps the choice, now in Arabic.
  stock->reload_categories();
  EXPECT_EQ(stock->category_filter()->currentText(), _("all"));
  stock->refresh_inventory_table();
  EXPECT_EQ(rows(), 2);
}

TEST_F(InventoryCategoriesTest, ASuccessfulCloudPullRebuildsTheOpenListOnly) {
  test::LanguageGuard guard("en");
  category("مشروبات");
  open_page();
  // Read by the pull's thread and written by the test, hence atomic. While it is false the pull
  // waits, so the list can be checked before any answer arrives.
  std::atomic<bool> release{false};
  host->pull = [&release] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto conn = connect_db();
    conn.execute("INSERT INTO categories (name) VALUES ('من السحابة')");
    conn.commit();
    return true;
  };
  CategoryManagerWindow* manager = open_manager();
  EXPECT_EQ(manager->shown_names(), QStringList{"مشروبات"});  // built before the pull ends
  release = true;
  ASSERT_TRUE(test::wait_until([manager] { return manager->row_count() == 2; }));

  // Closed before the pull answers: the answer is dropped.
  release = false;
  // The guarded pointer turns null when the window is deleted, which a plain pointer could not
  // show.
  QPointer<CategoryManagerWindow> second = open_manager();
  second->close_modal();
  test::flush_events();
  release = true;
  // The condition never holds, so this just runs events for 200 ms, giving the late answer time to
  // arrive at a window that is gone.
  test::wait_until([] { return false; }, 200);
  EXPECT_TRUE(second.isNull());

  // From here the pull answers at once with a failure. The list keeps its rows and no message
  // appears.
  host->pull = [] { return false; };
  exec("INSERT INTO categories (name) VALUES ('محلي')");
  CategoryManagerWindow* third = open_manager();
  const int rows = third->row_count();
  test::wait_until([third] { return !third->pull_running(); });
  EXPECT_EQ(third->row_count(), rows);
  EXPECT_TRUE(shown.boxes.empty());
}

TEST_F(InventoryCategoriesTest, NewProductOffersTheCatalogueAndSelectsAQuickAddedCategory) {
  test::LanguageGuard guard("en");
  category("مشروبات", "Drinks");
  category(kRaw, "Raw");
  category("");
  category("شاي", "Tea");
  category("شاي أخضر", "Tea");
  open_page();
  page->add_product_button()->click();
  test::flush_events();
  auto* editor = test::open_dialog<ProductEditorDialog>(host.get());
  ASSERT_NE(editor, nullptr);
  // Two categories sharing an English name: one choice, the one read last.
  EXPECT_EQ(test::combo_items(editor->category_combo()), (QStringList{"Drinks", "Tea"}));
  ASSERT_NE(editor->button("add_category_btn"), nullptr);

  editor->button("add_category_btn")->click();
  test::flush_events();
  CategoryForm* add = form();
  ASSERT_NE(add, nullptr);
  add->name_entry("ar")->setText("عصائر");
  add->name_entry("en")->setText("Juice");
  add->confirm_button()->click();
  test::flush_events();
  EXPECT_EQ(form(), nullptr);
  // The new category is selected in the editor straight away, by its English name, and the editor
  // itself has stayed open throughout.
  EXPECT_EQ(editor->category_combo()->currentText(), "Juice");
  EXPECT_EQ(test::open_dialog<ProductEditorDialog>(host.get()), editor);
}

TEST_F(InventoryCategoriesTest, DialogsFitTillScreensInBothDirectionsAndTheFormScrolls) {
  category("مشروبات", "Drinks");
  const qint64 food = category("طعام", "Food");
  // Gives Food a product, so that deleting row 1 below opens the picker instead of finishing at
  // once.
  exec("INSERT INTO products (barcode, name, price, category_id) VALUES ('1', 'Rice', 5, ?)",
       {food});
  // A category whose names are long in every language, in its form too.
  test::seed_long_texts_shop();
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      const std::string where = std::string(lang) + " " + std::to_string(size.width());
      // The page is rebuilt for each language and size. This also disposes of the picker that the
      // previous round left open.
      open_page();
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      CategoryManagerWindow* manager = open_manager();
      QStringList problems = test::audit_layout(host.get());
      EXPECT_TRUE(problems.isEmpty()) << where << " manager\n" << problems.join('\n').toStdString();
      // Row -1 stands for the add form; from 0 on, the edit form of that row is opened, which
      // includes the seeded shop's long names.
      for (int row = -1; row < manager->row_count(); ++row) {
        if (row < 0) {
          manager->add_button()->click();
        } else {
          manager->edit_button(row)->click();
        }
        test::flush_events();
        problems = test::audit_layout(host.get());
        EXPECT_TRUE(problems.isEmpty()) << where << " form " << row << "\n"
                                        << problems.join('\n').toStdString();
        EXPECT_TRUE(test::fully_in_view(form()->confirm_button())) << where;
        // Each form is cancelled before the next click, so that the manager is on top again and
        // form() finds the new one.
        form()->cancel_button()->click();
        test::flush_events();
      }
      manager->delete_button(1)->click();
      test::flush_events();
      problems = test::audit_layout(host.get());
      EXPECT_TRUE(problems.isEmpty()) << where << " picker\n" << problems.join('\n').toStdString();
    }
  }
  // A window lower than the dialog: the form scrolls and its buttons stay in view.
  test::LanguageGuard guard("en");
  open_page(QSize(1280, 560));
  open_manager()->add_button()->click();
  test::flush_events();
  CategoryForm* add = form();
  // A maximum above zero means the content is taller than the visible area. The two buttons must
  // lie outside the scrolled part, or they could drop out of view.
  EXPECT_GT(add->form_area()->verticalScrollBar()->maximum(), 0);
  EXPECT_TRUE(test::fully_in_view(add->confirm_button()));
  EXPECT_TRUE(test::fully_in_view(add->cancel_button()));
}

}  // namespace
}  // namespace pos::inventory
