// The product form on till-sized screens: every tab whole and readable in both reading
// directions, its buttons in view, and the keyboard where the user works.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "core/translator.h"
#include "editor_dialog_fixture.h"
#include "products_editor/product_editor.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"

namespace pos {
namespace {

using test::flush_events;

// A page with a search entry and its own category form, as the products list is, so the form
// shows every part it can have (the quick-add button too).
class HostPage : public QWidget, public CategoryDialogHost {
 public:
  HostPage() : search(new QLineEdit(this)) {
    search->setObjectName(QStringLiteral("host_search"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addStretch(1);
  }
  void add_category_dialog(std::function<void()>) override {}
  QLineEdit* search;
};

class ProductEditorLayoutTest : public test::EditorDialogTest {
 protected:
  void SetUp() override {
    EditorDialogTest::SetUp();
    drinks = add_category("مشروبات", "Drinks");
    // Every optional part shown: carton unit sold, both discounts on, an expiry date empty so
    // its hint shows; long names and every figure in the millions, as its fields open.
    add_product("111", "عصير برتقال طبيعي",
                {{"name_en", "Natural orange juice, no added sugar, family bottle 1.5 l"},
                 {"name_fr", "Jus d'orange naturel sans sucre ajouté, bouteille familiale 1,5 l"},
                 {"category_id", drinks},
                 {"unit", "كرتونة|12"},
                 {"can_sell_carton", 1},
                 {"show_on_website", 1},
                 {"is_discounted", 1},
                 {"discounted_price", 1233999.5},
                 {"carton_is_discounted", 1},
                 {"carton_discounted_price", 14807993.75},
                 {"price", 1234567.89},
                 {"cost", 1234500.25},
                 {"price_special", 1234000.75},
                 {"price_wholesale", 1200000.5},
                 {"price_semi_wholesale", 1210000.25},
                 {"stock", 123456},
                 {"min_stock", 1234},
                 {"carton_cost", 14814003.25},
                 {"carton_price", 14814814.68},
                 {"carton_price_special", 14808009.25},
                 {"carton_price_wholesale", 14400006.5},
                 {"carton_price_semi_wholesale", 14520003.25},
                 {"carton_stock", 10288},
                 {"carton_min_stock", 102}});
  }
  void TearDown() override {
    EXPECT_TRUE(products::wait_for_shared_catalog_idle(std::chrono::seconds(20)));
    flush_events();
    host.reset();
    EditorDialogTest::TearDown();
  }

  ProductEditorDialog* open(bool editing) {
    by_display = {};
    by_id = {};
    const QString cat = translator().current_language() == QLatin1String("ar")
                            ? QStringLiteral("مشروبات")
                            : QStringLiteral("Drinks");
    by_display.set(cat, drinks);
    by_id.insert(drinks, cat);
    const bool ltr = is_ltr();
    std::optional<EditedProduct> product;
    if (editing) product = EditedProduct{"عصير برتقال طبيعي", "111"};
    return open_add_product_dialog(host.get(), PageColors{}, ltr, ltr ? "left" : "right",
                                   ltr ? "w" : "e", user, &by_display, &by_id, {}, product);
  }

  std::unique_ptr<HostPage> host = std::make_unique<HostPage>();
  products::CategoryDisplayMap by_display;
  products::CategoryIdMap by_id;
  qint64 drinks = 0;
  UserData user;
};

TEST_F(ProductEditorLayoutTest, EveryTabFitsTillScreensInBothDirections) {
  for (const test::AuditCase& c : test::audit_cases()) {
    const test::AuditCaseScope scope(c);
    {
      const QSize size = c.size;
      const std::string lang = c.name();
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      for (const bool editing : {false, true}) {
        ProductEditorDialog* d = open(editing);
        ASSERT_TRUE(d);
        flush_events();
        const std::string mode = editing ? "edit" : "add";
        auto* form = d->findChild<QScrollArea*>();
        ASSERT_TRUE(form);
        // The tabs start on the reading side: the prices tab at the right in Arabic.
        EXPECT_EQ(test::tab_side_faults(d->tabs(), c.language == "ar"), QStringList())
            << mode << " " << lang;
        for (int tab = 0; tab < d->tabs()->count(); ++tab) {
          d->tabs()->setCurrentIndex(tab);
          flush_events();
          const std::string what = mode + " " + d->tabs()->tabText(tab).toStdString();
          test::expect_layout_clean(host.get(), what);
          // The form scrolls up and down only: nothing sits beyond its right or left edge.
          EXPECT_FALSE(form->horizontalScrollBar()->isVisible())
              << what << " " << lang << " " << size.width() << ": the form needs "
              << form->widget()->minimumSizeHint().width() << " px in "
              << form->viewport()->width();
        }
        // The buttons never scroll away with the form.
        for (const char* name : {"save_btn", "delete_btn", "cancel_btn"}) {
          if (QPushButton* b = d->button(name)) {
            EXPECT_TRUE(test::fully_in_view(b))
                << mode << " " << name << " " << lang << " " << size.width();
          }
        }
        EXPECT_EQ(d->button("delete_btn") != nullptr, editing);
        d->close_modal();
        flush_events();
      }
    }
  }
}

// "Prices & Quantity" is read as written on its tab, never as a shortcut on "Q".
TEST_F(ProductEditorLayoutTest, TheTabsShowTheirTextsAsWritten) {
  const char* const keys[] = {"pt_tab_prices", "pt_tab_unit", "pt_tab_sync", "pt_tab_languages"};
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard language(lang);
    ProductEditorDialog* d = open(false);
    ASSERT_TRUE(d);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(d->tabs()->tabBar());
    ASSERT_TRUE(bar);
    ASSERT_EQ(d->tabs()->count(), 4);
    for (int tab = 0; tab < 4; ++tab) {
      EXPECT_EQ(bar->child(tab)->text(QAccessible::Name), _(keys[tab])) << lang << " " << tab;
      EXPECT_TRUE(QKeySequence::mnemonic(d->tabs()->tabText(tab)).isEmpty()) << lang << " " << tab;
    }
    d->close_modal();
    flush_events();
  }
}

// The category drop-down keeps a box of its own on the see-through form, with its arrow inside
// it and readable, in each mode and language (dark, it used to lose its box and show its arrow on
// a black square).
TEST_F(ProductEditorLayoutTest, TheCategoryDropDownKeepsItsBoxAndArrowInEachMode) {
  for (const test::AuditCase& c : test::audit_cases()) {
    if (c.size != test::kAuditSizes[1]) continue;
    const test::AuditCaseScope scope(c);
    ASSERT_TRUE(test::show_on_screen(host.get(), c.size));
    ProductEditorDialog* d = open(false);
    ASSERT_TRUE(d);
    flush_events();
    QComboBox* combo = d->category_combo();
    QWidget* top = host->window();
    const QImage picture = top->grab().toImage();
    const QRect r(combo->mapTo(top, QPoint(0, 0)), combo->size());
    // Above the box: the form's ground.
    const int x = r.center().x();
    EXPECT_GE(
        test::contrast_ratio(picture.pixelColor(x, r.top()), picture.pixelColor(x, r.top() - 3)),
        1.3)
        << c.name() << ": no edge around the drop-down";
    // The arrow's part, at the end the drop-down's direction puts it.
    const int arrow_x = combo->isRightToLeft() ? r.left() + 2 : r.right() - 26;
    const QImage arrow = picture.copy(QRect(arrow_x, r.top() + 3, 24, r.height() - 6));
    EXPECT_GE(test::ink_contrast(arrow), 3.0) << c.name() << ": the arrow hardly shows";
    d->close_modal();
    flush_events();
  }
}

TEST_F(ProductEditorLayoutTest, TheFormTakesTheKeyboardAtTheBarcodeAndGivesItBackOnClosing) {
  ASSERT_TRUE(test::show_on_screen(host.get(), test::kAuditSizes[0]));
  // Each way of closing the form hands the keyboard back to the page's field.
  const std::vector<std::pair<const char*, std::function<void(ProductEditorDialog*)>>> closings = {
      {"cancel", [](ProductEditorDialog* d) { d->button("cancel_btn")->click(); }},
      {"close button", [](ProductEditorDialog* d) { d->btn_close()->click(); }},
      {"delete", [this](ProductEditorDialog* d) {
         answer_yes = true;
         d->button("delete_btn")->click();
       }}};
  for (const auto& [how, close] : closings) {
    host->search->setFocus();
    flush_events();
    ProductEditorDialog* d = open(true);
    ASSERT_TRUE(d);
    flush_events();
    EXPECT_TRUE(d->entry("barcode_ent")->hasFocus()) << how;
    const QPointer<ProductEditorDialog> shown(d);
    close(d);
    flush_events();
    EXPECT_TRUE(shown.isNull() || !shown->winfo_exists()) << how;
    EXPECT_TRUE(host->search->hasFocus()) << how;
  }
}

TEST_F(ProductEditorLayoutTest, ARefusedSaveShowsTheFieldToMend) {
  ASSERT_TRUE(test::show_on_screen(host.get(), test::kAuditSizes[0]));
  add_product("222", "خبز");
  // One field typed wrong; the save is refused and the keyboard lands in that field, on its tab.
  struct Case {
    const char* field;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"barcode_ent", ""},
      {"name_ent", " "},
      {"barcode_ent", "222"},
      {"name_ent", "خبز"},
      {"expiry_date_ent", "31/12"},
      {"price_retail_ent", "abc"},
      {"min_stock_ent", "x"},
      {"unit_cost_ent", "abc"},
      {"unit_min_stock_ent", "?"},
      {"discount_price_ent", "abc"},
      {"carton_discount_price_ent", "abc"},
  };
  for (const Case& c : cases) {
    ProductEditorDialog* d = open(true);
    ASSERT_TRUE(d);
    flush_events();
    d->tabs()->setCurrentIndex(3);
    d->button("cancel_btn")->setFocus();
    d->entry(c.field)->setText(QString::fromUtf8(c.text));
    d->button("save_btn")->click();
    flush_events();
    ASSERT_TRUE(d->winfo_exists()) << c.field << " " << c.text;
    QLineEdit* field = d->entry(c.field);
    EXPECT_TRUE(field->isVisible()) << c.field << " " << c.text;
    EXPECT_TRUE(field->hasFocus()) << c.field << " " << c.text;
    d->close_modal();
    flush_events();
  }
}

}  // namespace
}  // namespace pos
