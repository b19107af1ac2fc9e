// The reminder card over a shop filled with long texts, in the main window on every till screen
// in each language: open or folded, it lies over no text, figure or control of any page, the
// purchase's total and the dashboard's figures among them, and after live switches of the
// language it is drawn whole in the form it had. Open, it leaves the paid entry in its place,
// the returns dialog's confirm in view and the workshop's preview its lines. Open or folded, the
// till's footer stands whole, the returns dialog's add button stays put as its suggestions open
// and close, the sale details show every line of a long name and keep a gap between a line's
// figures, Sales by Customer tells a customer to rename from the walk-in one on screen and in its
// exports, and those exports open their chooser where the last one was left.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/logic/navigation.h"
#include "app/pos_app.h"
#include "app/service_hooks.h"
#include "app/startup.h"
#include "app_test_util.h"
#include "core/csv.h"
#include "core/db.h"
#include "core/translator.h"
#include "customers/crm_tab.h"
#include "inventory/inventory_tab.h"
#include "inventory/purchase_footer.h"
#include "inventory/purchase_form.h"
#include "inventory/purchase_lines.h"
#include "manufacturing/manufacturing_tab.h"
#include "manufacturing/production_form.h"
#include "reminders/reminder_popup.h"
#include "reports/dashboard_cards.h"
#include "reports/grouped_report_panel.h"
#include "reports/grouped_reports_page.h"
#include "reports/sales_history_tab.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/returns_panel.h"
#include "sales/sale_windows.h"
#include "sales/sales_tab.h"
#include "suppliers/logic/purchase_record.h"
#include "support/chooser_watch.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/zip_read.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"
#include "ui/save_dialog.h"
#include "ui/whole_lines_box.h"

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

  // The cabinet and four of its parts on one sale; its number.
  static qint64 seed_cabinet_parts_sale() {
    const qint64 sale = seed_cabinet_sale();
    QStringList lines;
    for (const char* part : {"", ", glass door", ", shelf", ", compressor", ", door seal"})
      lines << QStringLiteral("%1%2#1#1000#1000#")
                   .arg(QString::fromUtf8(kCabinetName), QString::fromLatin1(part));
    auto conn = connect_db();
    conn.execute("UPDATE sales_transactions SET items_detail = ? WHERE id = ?",
                 {lines.join(QStringLiteral(" | ")), sale});
    conn.commit();
    return sale;
  }
  // The returns dialog opened over the sales page with `sale` found; nullptr when it is not.
  static sales::ReturnsPanel* returns_of(SalesTab* tab, qint64 sale) {
    tab->open_returns_modal();
    if (!tab->returns_dialog()) return nullptr;
    auto* panel = tab->returns_dialog()->findChild<sales::ReturnsPanel*>();
    if (!panel) return nullptr;
    panel->invoice_field()->setText(QString::number(sale));
    panel->search_invoice();
    return panel->sale_id() == sale ? panel : nullptr;
  }
  // Fails unless `w` shows whole, at least as tall as it asks to be.
  static void expect_whole(const QWidget* w, const char* what) {
    EXPECT_TRUE(fully_in_view(w)) << what;
    EXPECT_GE(w->height(), w->sizeHint().height()) << what;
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
  const qint64 sale = seed_cabinet_parts_sale();
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("sales")));
    set_form(window, "open");
    auto* tab = qobject_cast<SalesTab*>(window.tab());
    ASSERT_NE(tab, nullptr);
    sales::ReturnsPanel* panel = returns_of(tab, sale);
    ASSERT_NE(panel, nullptr);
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

// A credit customer who owes 1,234,567.89 buys a cabinet of 1,250,000 and pays nothing yet: the
// till's footer shows her debt rows and asks for the due date. With the card open or folded, each
// of its controls stands whole at the height it asks for (the paid entry lost its lower edge and
// the due date was cut, 1280 x 720, the card open), every amount shows whole, and the lines above
// keep three rows in view.
TEST_F(CardFitTest, TheTillsFooterIsWholeWithTheCardOpenOrFolded) {
  seed_cabinet_sale();
  {
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO customers (name, phone, debt, credit_limit) VALUES ('Samira Haddad', '', "
        "1234567.89, 5000000)");
    conn.commit();
  }
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("sales")));
    auto* tab = qobject_cast<SalesTab*>(window.tab());
    ASSERT_NE(tab, nullptr);
    sales::CartPanel* panel = tab->cart_panel();
    tab->select_customer(QStringLiteral("Samira Haddad"));
    tab->product_entry()->setText(QString::fromLatin1(kCabinetBarcode));
    QTest::keyClick(tab->product_entry(), Qt::Key_Return);
    flush_events();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // to the price
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // confirms
    flush_events();
    ASSERT_EQ(panel->cart().lines().size(), 1);
    panel->paid_entry()->selectAll();
    QTest::keyClick(panel->paid_entry(), Qt::Key_0);
    flush_events();
    ASSERT_TRUE(panel->due_date_row()->isVisible());
    QLineEdit* due = panel->due_date_row()->findChild<QLineEdit*>();
    ASSERT_NE(due, nullptr);
    for (const char* shape : {"open", "folded"}) {
      SCOPED_TRACE(shape);
      set_form(window, shape);
      expect_whole(panel->paid_entry(), "the paid entry");
      expect_whole(due, "the due-date entry");
      expect_whole(panel->total_label(), "the total");
      expect_whole(panel->pay_button(), "the save button");
      for (QPushButton* b : panel->findChildren<QPushButton*>())
        if (b->isVisible()) expect_whole(b, b->text().toUtf8().data());
      expect_layout_clean(&window, std::string("till footer, the card ") + shape);
    }
  });
}

// The returns dialog with the cabinet's sale found: "+ Add to return" stands in one place while
// the suggestions open under the product field and after a pick closes them, so a click aimed at
// it adds the line picked.
TEST_F(CardFitTest, TheReturnsAddButtonKeepsItsPlaceAsTheSuggestionsOpenAndClose) {
  const qint64 sale = seed_cabinet_parts_sale();
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("sales")));
    auto* tab = qobject_cast<SalesTab*>(window.tab());
    ASSERT_NE(tab, nullptr);
    for (const char* shape : {"open", "folded"}) {
      SCOPED_TRACE(shape);
      set_form(window, shape);
      sales::ReturnsPanel* panel = returns_of(tab, sale);
      ASSERT_NE(panel, nullptr);
      flush_events();
      const QRect closed = on_screen(panel->add_button());
      panel->product_field()->setText(QStringLiteral("Refr"));
      panel->on_product_key_release(Qt::Key_R);
      ASSERT_EQ(panel->offered_names().size(), 5);
      flush_events();
      EXPECT_EQ(on_screen(panel->add_button()), closed) << "with the suggestions open";
      expect_layout_clean(&window, std::string("returns, the suggestions open, the card ") + shape);
      panel->navigate_suggestions(Qt::Key_Down);
      panel->navigate_suggestions(Qt::Key_Return);
      flush_events();
      ASSERT_TRUE(panel->offered_names().isEmpty());
      EXPECT_EQ(on_screen(panel->add_button()), closed) << "after the pick";
      const QPoint aimed = closed.center();
      QWidget* hit = QApplication::widgetAt(aimed);
      ASSERT_EQ(hit, panel->add_button());
      QTest::mouseClick(hit, Qt::LeftButton);
      ASSERT_EQ(panel->chosen_lines().size(), 1u);
      EXPECT_EQ(panel->chosen_lines().front().name, QString::fromUtf8(kCabinetName));
      expect_layout_clean(&window, std::string("returns, a line added, the card ") + shape);
      tab->returns_dialog()->close_modal();
      flush_events();
    }
  });
}

// The sale details of the cabinet, its line written out with the whole of its specification: the
// long name wraps over as many lines as it takes in its scrolling box, and every one of them
// shows whole there or the box scrolls to it: none is cut at the box's edges as it opens or once
// scrolled to its end (French, 1280 x 720: the fifth, "doors", was cut at the box's bottom).
TEST_F(CardFitTest, TheSaleDetailsShowEveryLineOfALongName) {
  const qint64 sale = seed_cabinet_sale();
  // More lines than the box shows at once, the name column as wide as the figures leave it.
  const QString long_name =
      QString::fromUtf8(kCabinetName) +
      QStringLiteral(", with its compressor, door seals, four adjustable shelves, night blinds "
                     "and a digital thermostat, delivered, installed and set to four degrees");
  {
    auto conn = connect_db();
    conn.execute("UPDATE sales_transactions SET items_detail = ? WHERE id = ?",
                 {long_name + QStringLiteral("#1#1250000#1250000#"), sale});
    conn.commit();
  }
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("sales")));
    for (const char* shape : {"open", "folded"}) {
      SCOPED_TRACE(shape);
      set_form(window, shape);
      auto* details = new sales::InvoiceDetailsPopup(window.tab(), sale);
      wait_layout_settled(&window, 3000);
      auto* box = details->findChild<QScrollArea*>(QStringLiteral("invoice_lines"));
      ASSERT_NE(box, nullptr);
      QLabel* name = nullptr;
      for (QLabel* l : box->widget()->findChildren<QLabel*>())
        if (l->text() == long_name) name = l;
      ASSERT_NE(name, nullptr);
      EXPECT_GE(name->height(), name->heightForWidth(name->width()));
      // The name's lines where the box shows them.
      const auto lines = [&] {
        QList<QRect> out;
        for (const QRect& line : WholeLinesBox::label_lines(name))
          out << line.translated(name->mapTo(box->viewport(), QPoint()));
        return out;
      };
      const auto cut_lines = [&] {
        int cut = 0;
        const int shown = box->viewport()->height();
        for (const QRect& line : lines()) {
          const bool inside = line.top() >= 0 && line.top() + line.height() <= shown;
          const bool outside = line.top() + line.height() <= 0 || line.top() >= shown;
          if (!inside && !outside) ++cut;
        }
        return cut;
      };
      ASSERT_GE(lines().size(), 3);
      EXPECT_EQ(cut_lines(), 0) << "as it opens";
      box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
      flush_events();
      EXPECT_EQ(cut_lines(), 0) << "scrolled to its end";
      // The last line is in view there.
      EXPECT_LE(lines().back().bottom(), box->viewport()->height() - 1);
      expect_layout_clean(&window, std::string("sale details, the card ") + shape);
      details->close_modal();
      flush_events();
    }
  });
}

// A sale of the cabinet and a litre of milk, its details opened from the customers' sales log
// with the card open (French at 1280 x 720: the milk's line crossed by the box's lower edge and
// out of the scroll's reach; Arabic at 1366 x 768 too): each line of the box, its name and its
// figures, shows whole or out of view, as it opens and scrolled to its end, where the last line
// shows; the figures of a line keep a gap between them ("x1.01,250,000.001,250,000.00" read as
// one).
TEST_F(CardFitTest, TheSaleDetailsShowEachLineWholeWithGapsBetweenItsFigures) {
  const qint64 sale = seed_cabinet_sale();
  {
    auto conn = connect_db();
    conn.execute("UPDATE sales_transactions SET items_detail = ?, total_amount = ? WHERE id = ?",
                 {QStringLiteral("%1#1#1250000#1250000#%2 | Lait demi-écrémé 1L#1#120#120#")
                      .arg(QString::fromUtf8(kCabinetName), QString::fromLatin1(kCabinetBarcode)),
                  kCabinetPrice + 120, sale});
    conn.commit();
  }
  const struct {
    const char* lang;
    QSize size;
  } cases[] = {{"fr", kAuditSizes[0]}, {"ar", kAuditSizes[1]}, {"en", kAuditSizes[2]}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.size.width()));
    translator().set_language(QString::fromLatin1(c.lang));
    auto window = loaded_window(admin_, {}, audit_screen(c.size));
    ASSERT_TRUE(show_on_screen(window.get(), c.size));
    ASSERT_TRUE(window->show_page(QStringLiteral("customers")));
    auto* crm = qobject_cast<CRMTab*>(window->tab());
    ASSERT_NE(crm, nullptr);
    crm->show_sales_log_view();
    set_form(*window, "open");
    crm->open_sale_details(sale);
    wait_layout_settled(window.get(), 3000);
    auto* details = window->findChild<sales::InvoiceDetailsPopup*>();
    ASSERT_NE(details, nullptr);
    auto* box = details->findChild<QScrollArea*>(QStringLiteral("invoice_lines"));
    ASSERT_NE(box, nullptr);
    // The cells of each line of the sale.
    std::vector<std::vector<QLabel*>> rows;
    for (QLabel* l : box->widget()->findChildren<QLabel*>()) {
      if (!l->isVisibleTo(box->widget())) continue;
      const int top = l->mapTo(box->widget(), QPoint()).y();
      auto row = std::find_if(rows.begin(), rows.end(), [&](const std::vector<QLabel*>& r) {
        const QRect first(r.front()->mapTo(box->widget(), QPoint()), r.front()->size());
        return top < first.bottom() && top + l->height() > first.top();
      });
      if (row == rows.end())
        rows.push_back({l});
      else
        row->push_back(l);
    }
    ASSERT_EQ(rows.size(), 2u);
    // The texts of the cells the view's edges cut.
    const auto cut_cells = [&] {
      QStringList cut;
      const int shown = box->viewport()->height();
      for (const auto& row : rows) {
        for (QLabel* cell : row) {
          const QRect r(cell->mapTo(box->viewport(), QPoint()), cell->size());
          // A name's lines where the box draws them, a figure's line centred in its cell.
          QList<QRect> lines = WholeLinesBox::label_lines(cell);
          for (QRect& line : lines) line.translate(r.topLeft());
          if (lines.isEmpty()) {
            const int h = cell->fontMetrics().height();
            lines << QRect(r.left(), r.top() + (r.height() - h) / 2, r.width(), h);
          }
          for (const QRect& line : lines) {
            const bool inside = line.top() >= 0 && line.bottom() < shown;
            const bool outside = line.bottom() < 0 || line.top() >= shown;
            if (!inside && !outside) cut << cell->text();
          }
        }
      }
      return cut;
    };
    EXPECT_EQ(cut_cells(), QStringList()) << "as it opens";
    QScrollBar* bar = box->verticalScrollBar();
    bar->setValue(bar->maximum());
    flush_events();
    EXPECT_EQ(cut_cells(), QStringList()) << "scrolled to its end";
    // There the milk's line shows.
    const QLabel* milk = rows.back().front();
    EXPECT_LE(milk->mapTo(box->viewport(), QPoint()).y() + milk->height(),
              box->viewport()->height());
    // Between the texts of two cells of a line, a few pixels at least.
    for (const auto& row : rows) {
      std::vector<QRect> texts;
      for (QLabel* cell : row) {
        const QRect r(cell->mapTo(box->widget(), QPoint()), cell->size());
        const int w = std::min(r.width(), cell->fontMetrics().horizontalAdvance(cell->text()));
        // A name of several lines fills its cell; a figure stands centred in its own.
        texts.push_back(cell->wordWrap() ? r
                                         : QRect(r.left() + (r.width() - w) / 2, r.top(), w,
                                                 r.height()));
      }
      std::sort(texts.begin(), texts.end(),
                [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
      for (size_t i = 1; i < texts.size(); ++i)
        EXPECT_GE(texts[i].left() - texts[i - 1].right() - 1, 6)
            << row.front()->text().left(20).toStdString() << ": cells " << i - 1 << ", " << i;
    }
    expect_layout_clean(window.get(), "sale details of two lines, the card open");
    details->close_modal();
    flush_events();
  }
}

// Nadia, renamed "Cash Customer" elsewhere, bought beside a walk-in sale. Sales by Customer shows
// her row marked to be renamed, as the customers list does, apart from the cash customer's, in
// each language, and so do its CSV and Excel files; each export's chooser opens in the folder
// chosen last, as the PDF save does, not in the documents folder.
TEST_F(CardFitTest, SalesByCustomerTellsACustomerToRenameFromTheWalkInOne) {
  {
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, date) VALUES "
        "('Cash Customer', 360, 360, ?), (NULL, 250, 250, ?)",
        {QString::fromUtf8(kLongDate), QString::fromUtf8(kLongDate)});
    conn.commit();
  }
  QTemporaryDir exports;
  on_every_till_screen(admin_, [&](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("reports")));
    auto* reports = qobject_cast<SalesHistoryTab*>(window.tab());
    ASSERT_NE(reports, nullptr);
    reports->show_sales_reports();
    const auto rendered = [&] {
      return wait_until([&] {
        return !reports->grouped().loading() && reports->grouped().panel() &&
               reports->grouped().panel()->rendered();
      });
    };
    ASSERT_TRUE(rendered());
    const QString marked = _("crm_customer_to_rename", {QStringLiteral("Cash Customer")});
    const QString cash = _("cash_customer");
    for (const char* shape : {"open", "folded"}) {
      SCOPED_TRACE(shape);
      set_form(window, shape);
      QStringList names;
      CustomTreeTable* table = reports->grouped().tree();
      for (const QString& id : table->get_children())
        names << table->item(id).values.at(1).toString();
      EXPECT_TRUE(names.contains(marked)) << names.join('|').toStdString();
      EXPECT_EQ(names.count(cash), 1) << names.join('|').toStdString();
      expect_layout_clean(&window, std::string("sales by customer, the card ") + shape);

      // The folder last chosen is where each export's chooser opens; the file saved there under
      // the name it suggests holds the marked row.
      const QString folder = QDir(exports.path())
                                 .filePath(QStringLiteral("%1_%2_%3")
                                               .arg(translator().current_language())
                                               .arg(window.width())
                                               .arg(QString::fromLatin1(shape)));
      ASSERT_TRUE(QDir().mkpath(folder));
      ASSERT_TRUE(
          seen_opening([&] { (void)ask_folder(&window, QStringLiteral("Folder")); }, folder));
      for (QPushButton* button :
           {reports->report_page()->csv_button(), reports->report_page()->excel_button()}) {
        const bool csv = button == reports->report_page()->csv_button();
        const std::optional<ChooserSeen> seen = seen_opening([&] { button->click(); }, folder);
        ASSERT_TRUE(seen) << "no chooser was shown";
        EXPECT_EQ(seen->folder, QDir(folder).absolutePath());
        flush_events();
        boxes_.boxes.clear();
        const QStringList saved =
            QDir(folder).entryList({csv ? QStringLiteral("*.csv") : QStringLiteral("*.xlsx")});
        ASSERT_EQ(saved.size(), 1) << QDir(folder).entryList().join('|').toStdString();
        const QString file = QDir(folder).filePath(saved.first());
        QStringList cells;
        if (csv) {
          QFile written(file);
          ASSERT_TRUE(written.open(QIODevice::ReadOnly));
          for (const CsvRecord& record : read_csv(written.readAll()).records)
            cells << record.fields;
        } else {
          // The sheet's texts, each in its own element.
          const QString strings = unzip_member(file, QStringLiteral("xl/sharedStrings.xml"));
          for (const QString& part : strings.split(QStringLiteral("<t>")).mid(1))
            cells << part.section(QStringLiteral("</t>"), 0, 0);
        }
        EXPECT_TRUE(cells.contains(marked)) << cells.join('|').toStdString();
        EXPECT_EQ(cells.count(cash), 1) << cells.join('|').toStdString();
      }
    }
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
