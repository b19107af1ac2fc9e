// The reminder card over a shop filled with long texts, in the main window on every till screen
// in each language: open or folded, it lies over no text, figure or control of any page, the
// purchase's total and the dashboard's figures among them, and after live switches of the
// language it is drawn whole in the form it had. Open, it leaves the paid entry in its place,
// the returns dialog's confirm in view and the workshop's preview its lines.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "app/logic/navigation.h"
#include "app/pos_app.h"
#include "app/service_hooks.h"
#include "app/startup.h"
#include "app_test_util.h"
#include "core/db.h"
#include "core/translator.h"
#include "inventory/inventory_tab.h"
#include "inventory/purchase_footer.h"
#include "inventory/purchase_form.h"
#include "inventory/purchase_lines.h"
#include "manufacturing/manufacturing_tab.h"
#include "manufacturing/production_form.h"
#include "reminders/reminder_popup.h"
#include "reports/dashboard_cards.h"
#include "reports/sales_history_tab.h"
#include "sales/returns_panel.h"
#include "sales/sales_tab.h"
#include "suppliers/logic/purchase_record.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "ui/modal_window.h"

namespace pos::test {
namespace {

QRect in_window(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint()), w->size()); }

class CardFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_long_texts_shop();
    app::install_reminder_hooks();
  }
  void TearDown() override {
    app::set_reminder_hooks({});
    translator().set_language(QStringLiteral("ar"));
  }

  static reminders::DebtNotificationPopup* card(app::POSApp& window) {
    return qobject_cast<reminders::DebtNotificationPopup*>(
        window.session_timers()->debt_notification_popup());
  }
  // The card in `form` ("open" or "folded"), the page laid out again around it.
  static void set_form(app::POSApp& window, const char* form) {
    reminders::DebtNotificationPopup* shown = card(window);
    ASSERT_TRUE(shown);
    if (shown->folded() != (form == std::string("folded"))) shown->fold_button()->click();
    wait_layout_settled(&window, 3000);
    ASSERT_TRUE(shown->isVisible());
  }
  // Fails with what of `w` the card lies over.
  static void expect_clear_of_card(app::POSApp& window, const QWidget* w, const char* what) {
    const QRect over = on_view(w) & on_screen(card(window));
    EXPECT_TRUE(over.isEmpty()) << what << " under the card (" << over.width() << "x"
                                << over.height() << " px)";
  }

  TempProgramDir dir_;
  ShownBoxes boxes_;
  const UserData admin_ = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
};

// A purchase of one line of 1,440.00: its total and the supplier's new debt stand clear of the
// card, open and folded; so do the dashboard's figures, the cash paid on purchases among them.
TEST_F(CardFitTest, TheCardLiesOverNeitherThePurchaseTotalNorTheDashboardsFigures) {
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("inventory")));
    auto* purchases = qobject_cast<inventory::InventoryTab*>(window.tab());
    ASSERT_NE(purchases, nullptr);
    inventory::PurchaseForm* form = purchases->purchase_form();
    suppliers::PurchaseLine line;
    line.barcode = QString::fromLatin1(kLongProductBarcode);
    line.name = QStringLiteral("Huile d'olive vierge extra");
    line.qty = 1;
    line.cost = line.total = line.piece_cost = 1440;
    line.unit_label = QStringLiteral("Unit");
    form->lines_list()->add_line(line);
    form->footer()->paid_entry()->setText(QStringLiteral("500"));
    form->update_debt_calculation();
    for (const char* shape : {"folded", "open"}) {
      SCOPED_TRACE(shape);
      set_form(window, shape);
      expect_clear_of_card(window, form->footer()->total_label(), "the purchase's total");
      expect_clear_of_card(window, form->footer()->new_debt_label(), "the new debt");
      EXPECT_TRUE(form->footer()->total_label()->text().contains(QStringLiteral("1,440.00")));
      expect_layout_clean(&window, std::string("purchase, the card ") + shape);
    }

    ASSERT_TRUE(window.show_page(QStringLiteral("reports")));
    auto* reports = qobject_cast<SalesHistoryTab*>(window.tab());
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(wait_until([&] { return !reports->dashboard_loading() && reports->cards(); }));
    for (const char* shape : {"open", "folded"}) {
      SCOPED_TRACE(shape);
      set_form(window, shape);
      reports::DashboardCards* tiles = reports->cards();
      for (int i = 0; i < tiles->count(); ++i)
        expect_clear_of_card(window, tiles->value_label(i), tiles->card(i).title.toUtf8().data());
      expect_layout_clean(&window, std::string("dashboard, the card ") + shape);
    }
  });
}

// With the card open beside the purchase page, the paid entry stands where it stood whether the
// bill is empty or 1,000 cabinets of 1,250,000: a click aimed at it lands in it.
TEST_F(CardFitTest, ThePaidEntryStaysPutBesideTheCardAsTheTotalGrows) {
  seed_cabinet_sale();
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("inventory")));
    set_form(window, "open");
    auto* purchases = qobject_cast<inventory::InventoryTab*>(window.tab());
    ASSERT_NE(purchases, nullptr);
    inventory::PurchaseForm* form = purchases->purchase_form();
    const auto placed = [&] {
      wait_layout_settled(&window, 3000);
      return on_screen(form->footer()->paid_entry());
    };
    const QRect empty_bill = placed();
    suppliers::PurchaseLine line;
    line.barcode = QString::fromLatin1(kCabinetBarcode);
    line.name = QString::fromUtf8(kCabinetName);
    line.qty = 1000;
    line.cost = line.piece_cost = kCabinetPrice;
    line.total = line.qty * line.cost;
    line.unit_label = QStringLiteral("Unit");
    form->lines_list()->add_line(line);
    form->update_debt_calculation();
    ASSERT_TRUE(form->footer()->total_label()->text().contains(QStringLiteral("1,250,000,000")));
    EXPECT_EQ(placed(), empty_bill);
    expect_clear_of_card(window, form->footer()->paid_entry(), "the paid entry");
    expect_layout_clean(&window, "purchase of 1,250,000,000, the card open");
  });
}

// Every page the administrator opens, filled with long texts, with the card open and folded:
// nothing covered, cut or clipped.
TEST_F(CardFitTest, EveryPageWithTheCardOpenAndFoldedPassesTheFilledAudit) {
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    for (const app::NavEntry& entry : app::visible_entries(admin_, true)) {
      if (!window.show_page(entry.label_key)) continue;
      for (const char* shape : {"open", "folded"}) {
        set_form(window, shape);
        expect_layout_clean(&window, entry.label_key.toStdString() + ", the card " + shape);
      }
    }
  });
}

// The returns dialog over the sales page with the card open, the cabinet's sale found and the
// suggestion list open under the product field with its five rows: Confirm Return stands whole
// in view and nothing in the dialog is cut.
TEST_F(CardFitTest, TheReturnsDialogKeepsItsConfirmInViewWithItsSuggestionsOpen) {
  const qint64 sale = seed_cabinet_sale();
  {
    // The cabinet and four of its parts on the same sale.
    QStringList lines;
    for (const char* part : {"", ", glass door", ", shelf", ", compressor", ", door seal"})
      lines << QStringLiteral("%1%2#1#1000#1000#")
                   .arg(QString::fromUtf8(kCabinetName), QString::fromLatin1(part));
    auto conn = connect_db();
    conn.execute("UPDATE sales_transactions SET items_detail = ? WHERE id = ?",
                 {lines.join(QStringLiteral(" | ")), sale});
    conn.commit();
  }
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("sales")));
    set_form(window, "open");
    auto* tab = qobject_cast<SalesTab*>(window.tab());
    ASSERT_NE(tab, nullptr);
    tab->open_returns_modal();
    ASSERT_TRUE(tab->returns_dialog());
    auto* panel = tab->returns_dialog()->findChild<sales::ReturnsPanel*>();
    ASSERT_NE(panel, nullptr);
    panel->invoice_field()->setText(QString::number(sale));
    panel->search_invoice();
    ASSERT_EQ(panel->sale_id(), sale);
    panel->product_field()->setText(QStringLiteral("Refr"));
    panel->on_product_key_release(Qt::Key_R);
    ASSERT_EQ(panel->offered_names().size(), 5);
    flush_events();
    EXPECT_TRUE(fully_in_view(panel->confirm_button()));
    expect_layout_clean(&window, "returns dialog with its suggestions open");
    tab->returns_dialog()->close_modal();
    flush_events();
  });
}

// The workshop with the card open, the recipe chosen and its quantity typed: the consumption
// preview under its caption keeps room for three of its lines (French, its caption the longest,
// shrank it to one with scroll arrows).
TEST_F(CardFitTest, TheConsumptionPreviewKeepsItsLinesWithTheCardOpen) {
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("manufacturing")));
    set_form(window, "open");
    auto* page = qobject_cast<manufacturing::ManufacturingTab*>(window.tab());
    ASSERT_NE(page, nullptr);
    manufacturing::ProductionOrderForm* form = page->orders_form();
    ASSERT_NE(form, nullptr);
    QComboBox* recipes = form->recipe_menu();
    const int recipe = recipes->findText(QStringLiteral("Couscous"), Qt::MatchContains);
    ASSERT_GE(recipe, 0);
    recipes->setCurrentIndex(recipe);
    form->on_recipe_selected(recipes->itemText(recipe));
    form->qty_entry()->setText(QStringLiteral("1234"));
    wait_layout_settled(&window, 3000);
    ASSERT_EQ(form->preview_texts().size(), 1);
    auto* preview = form->findChild<QScrollArea*>(QStringLiteral("preview_frame"));
    ASSERT_NE(preview, nullptr);
    const QLabel* line = preview->widget()->findChild<QLabel*>();
    ASSERT_NE(line, nullptr);
    EXPECT_GE(preview->viewport()->height(), 3 * QFontMetrics(line->font()).lineSpacing());
    expect_layout_clean(&window, "manufacturing, the recipe chosen");
  });
}

// Live switches French, Arabic, English on the settings page build the card again each time:
// open as it was, its lines whole with their due dates, at the height of its rows; folded as it
// was, its title row with the count.
TEST_F(CardFitTest, AfterLiveSwitchesTheCardIsDrawnWholeInTheFormItHad) {
  translator().set_language(QStringLiteral("fr"));
  auto window = loaded_window(admin_, {}, audit_screen(kAuditSizes[1]));
  ASSERT_TRUE(show_on_screen(window.get(), kAuditSizes[1]));
  ASSERT_TRUE(window->show_page(QStringLiteral("settings")));
  for (const bool folded : {false, true}) {
    SCOPED_TRACE(folded ? "folded" : "open");
    set_form(*window, folded ? "folded" : "open");
    for (const char* lang : {"ar", "en", "fr", "ar", "en"}) {
      SCOPED_TRACE(lang);
      translator().set_language(QString::fromLatin1(lang));
      window->refresh_ui();
      wait_layout_settled(window.get(), 3000);
      QTest::qWait(150);
      reminders::DebtNotificationPopup* shown = card(*window);
      ASSERT_TRUE(shown && shown->isVisible());
      EXPECT_EQ(shown->folded(), folded);
      EXPECT_EQ(shown->fold_button()->text(), QString::fromUtf8(folded ? "▴" : "▾"));
      auto* count = shown->findChild<QLabel*>(QStringLiteral("reminder_count"));
      ASSERT_TRUE(count);
      EXPECT_TRUE(count->isVisible());
      const auto lines = shown->findChildren<QLabel*>(QStringLiteral("reminder_line"));
      ASSERT_FALSE(lines.isEmpty());
      for (QLabel* line : lines) {
        if (line->isHidden()) continue;
        EXPECT_EQ(line->isVisible(), !folded);
        if (folded) continue;
        EXPECT_TRUE(in_window(shown).contains(in_window(line)));
        EXPECT_LE(line->heightForWidth(line->width()), line->height());
      }
      // The due debt comes first, with its amount and due date.
      EXPECT_TRUE(lines.first()->text().contains(QStringLiteral("1,234,567.89")));
      EXPECT_TRUE(lines.first()->text().contains(QStringLiteral("2026-12-29")))
          << lines.first()->text().toStdString();
      expect_layout_clean(window.get(), std::string("settings after a switch to ") + lang);
    }
  }
}

}  // namespace
}  // namespace pos::test
