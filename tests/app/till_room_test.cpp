// Texts get the room their screen has for them. On the full-HD screen the till's product hint
// shows whole ("…or use arro…"), a product card's name that fits two lines of the card shows
// whole ("Lait demi…"), the products page sets "+ Add Product" in the size of its neighbours, and
// the editor's "+ Add Category" keeps a margin around its text. On the small screens a sale's
// details give a long name the room its figures leave (French 1280 x 720: a column of 130 px, six
// lines in a four-line box).
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include "app_test_util.h"
#include "core/db.h"
#include "core/translator.h"
#include "products/products_list_tab.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/logic/cart.h"
#include "sales/product_grid.h"
#include "sales/sale_windows.h"
#include "sales/sales_tab.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/temp_program_dir.h"
#include "ui/elided_label.h"
#include "ui/modal_window.h"

namespace pos::test {
namespace {

constexpr const char* kMilk = "Lait demi-écrémé UHT, brique d'un litre";

class TillRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO products (barcode, name, name_en, name_fr, price, cost, stock) VALUES "
        "('6130000000024', ?, ?, ?, 95, 80, 100)",
        {QString::fromUtf8(kMilk), QString::fromUtf8(kMilk), QString::fromUtf8(kMilk)});
    conn.commit();
  }
  void TearDown() override { translator().set_language(QStringLiteral("ar")); }

  TempProgramDir dir_;
  const UserData admin_ = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
};

TEST_F(TillRoomTest, OnTheFullHdScreenHintsNamesAndButtonsShowWhole) {
  const QSize size = kAuditSizes[2];
  for (const char* lang : {"en", "fr", "ar"}) {
    SCOPED_TRACE(lang);
    translator().set_language(QString::fromLatin1(lang));
    auto window = loaded_window(admin_, {}, audit_screen(size));
    ASSERT_TRUE(show_on_screen(window.get(), size));
    ASSERT_TRUE(window->show_page(QStringLiteral("sales")));
    auto* tab = qobject_cast<SalesTab*>(window->tab());
    ASSERT_NE(tab, nullptr);
    wait_layout_settled(window.get(), 3000);

    QLineEdit* hint = tab->product_entry();
    EXPECT_LE(hint->fontMetrics().horizontalAdvance(hint->placeholderText()), entry_text_room(hint))
        << "the product hint is cut";
    ElidedLabel* milk = nullptr;
    for (auto* name : tab->product_grid()->findChildren<ElidedLabel*>(QStringLiteral("name_lbl")))
      if (name->full_text() == QString::fromUtf8(kMilk)) milk = name;
    ASSERT_NE(milk, nullptr);
    EXPECT_EQ(milk->text().simplified(), QString::fromUtf8(kMilk)) << "the card cut its name";

    ASSERT_TRUE(window->show_page(QStringLiteral("products")));
    auto* list = window->findChild<products::ProductsListTab*>();
    ASSERT_NE(list, nullptr);
    wait_layout_settled(window.get(), 3000);
    QPushButton* add_product = list->toolbar_button(0);
    for (int i = 1; i < 4; ++i) {
      // The categories' button is set a point smaller by design.
      if (list->toolbar_button(i)->text() == _("inv_manage_categories_btn")) continue;
      EXPECT_EQ(add_product->font().pointSize(), list->toolbar_button(i)->font().pointSize())
          << add_product->text().toStdString() << " beside "
          << list->toolbar_button(i)->text().toStdString();
    }
    add_product->click();
    QPushButton* add_category = nullptr;
    ASSERT_TRUE(wait_until([&] {
      add_category = window->findChild<QPushButton*>(QStringLiteral("add_category_btn"));
      return add_category && add_category->isVisible();
    }));
    flush_events();
    const int text = add_category->fontMetrics().horizontalAdvance(add_category->text());
    EXPECT_GE(add_category->width() - text, 2 * 8)
        << "\"" << add_category->text().toStdString() << "\" " << text << " px in "
        << add_category->width() << " px";
  }
}

// The cart keeps its width on the full-HD screen while the page's fonts grow: its lines' font gives
// up what the columns need, so a name that fits shows whole ("Semi-skimmed milk …" in French).
TEST_F(TillRoomTest, OnTheFullHdScreenTheCartShowsItsLinesWhole) {
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("sales")));
    auto* tab = qobject_cast<SalesTab*>(window.tab());
    ASSERT_NE(tab, nullptr);
    sales::CartTable& cart = tab->cart_panel()->cart();
    cart.append({QStringLiteral("Semi-skimmed milk 1L"), QString::fromUtf8(sales::kPieceUnit), 1,
                 120, QStringLiteral("6130000000031")});
    cart.append({QString::fromUtf8("Lait demi-écrémé 1L"), QString::fromUtf8(sales::kPieceUnit), 1,
                 120, QStringLiteral("6130000000048")});
    wait_layout_settled(&window, 3000);
    const QStringList cut = cut_cells(tab->cart_panel()->table());
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    EXPECT_TRUE(cut_headings(tab->cart_panel()->table()).isEmpty());
  });
}

// The figures of a line take what their widest text needs, the name the rest; so the cabinet's
// long name reads whole in the box at once.
TEST_F(TillRoomTest, ASalesDetailsGiveTheNameWhatTheFiguresLeave) {
  const qint64 sale = seed_cabinet_sale();
  for (const char* lang : {"fr", "en", "ar"}) {
    translator().set_language(QString::fromLatin1(lang));
    for (const QSize& size : {kAuditSizes[0], kAuditSizes[1]}) {
      SCOPED_TRACE(std::string(lang) + " " + std::to_string(size.width()));
      auto window = loaded_window(admin_, {}, audit_screen(size));
      ASSERT_TRUE(show_on_screen(window.get(), size));
      ASSERT_TRUE(window->show_page(QStringLiteral("sales")));
      auto* details = new sales::InvoiceDetailsPopup(window->tab(), sale);
      wait_layout_settled(window.get(), 3000);
      auto* box = details->findChild<QScrollArea*>(QStringLiteral("invoice_lines"));
      ASSERT_NE(box, nullptr);
      QLabel* name = nullptr;
      for (QLabel* l : box->widget()->findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8(kCabinetName)) name = l;
      ASSERT_NE(name, nullptr);
      QWidget* lines = box->widget();
      int figures = 0;
      for (QLabel* cell : lines->findChildren<QLabel*>()) {
        // The figures beside the name, on its line.
        const int middle = cell->geometry().center().y();
        if (cell == name || middle < name->y() || middle > name->geometry().bottom()) continue;
        // A figure's column holds its widest cell, its heading's among them, and no more.
        EXPECT_LE(cell->width(), std::max(cell->sizeHint().width(), 90))
            << cell->text().toStdString();
        figures += cell->width();
      }
      EXPECT_GE(name->width() + figures + 40, lines->width()) << "the name leaves room unused";
      EXPECT_LE(name->heightForWidth(name->width()), box->viewport()->height())
          << "the name does not read at once";
      expect_layout_clean(window.get(), "sale details");
      details->close_modal();
    }
  }
}

}  // namespace
}  // namespace pos::test
