/*
 * Checks the layout of the customers and sales log tables: column order per language, hidden
 * columns, text size and the dialog that chooses columns. Settings and language are put in place
 * before make_page, since the page under test is to be built with them, and changes made on screen
 * are then checked both in the table and in the stored settings. Header labels and table body are
 * separate widgets, so expect_aligned compares their positions after a change of columns.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "core/db.h"
#include "core/translator.h"
#include "crm_widget_fixture.h"
#include "customers/customers_columns_dialog.h"
#include "customers/customers_view.h"
#include "customers/logic/table_settings.h"
#include "customers/sales_log_view.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

// Reads the full_text property and not the label's own text, so the comparison does not depend on
// how much of a heading the label displays.
QStringList header_texts(CrmTable* table) {
  QStringList texts;
  for (QLabel* l : table->header_labels()) texts << l->property("full_text").toString();
  return texts;
}

// Header and rows stand in the same columns: each header label sits over its column.
void expect_aligned(CrmTable* table) {
  table->model()->flush();
  const QList<QLabel*> labels = table->header_labels();
  // A failed ASSERT leaves only this helper, not the test that called it. It protects the loop
  // below, which uses one index for both labels and columns.
  ASSERT_EQ(labels.size(), table->model()->columnCount());
  for (int i = 0; i < labels.size(); ++i) {
    const int x = table->body()->columnViewportPosition(i);
    EXPECT_NEAR(labels[i]->x(), x, 2) << i;
  }
}

TEST_F(CrmWidgetTest, CustomersColumnsAreMirroredPerLanguage) {
  // Each Arabic order is its English one reversed. The hidden list is a JSON array of nine keys,
  // which leaves two of the eleven columns, name and actions.
  const struct {
    const char* lang;
    const char* hidden;
    QStringList left_to_right;
  } cases[] = {
      {"en",
       "",
       {"name", "phone", "limit", "debt", "term", "status", "price_type", "new_debt", "sales",
        "invoices", "actions"}},
      {"ar",
       "",
       {"actions", "invoices", "sales", "new_debt", "price_type", "status", "term", "debt", "limit",
        "phone", "name"}},
      {"en",
       R"(["invoices", "sales", "new_debt", "price_type", "status", "term", "debt", "limit",
           "phone"])",
       {"name", "actions"}},
      {"ar",
       R"(["invoices", "sales", "new_debt", "price_type", "status", "term", "debt", "limit",
           "phone"])",
       {"actions", "name"}},
  };
  add_customer("Ali", 5);
  for (const auto& c : cases) {
    set_language(c.lang);
    set_setting(customers::kHiddenColumnsKey, QString::fromUtf8(c.hidden));
    CRMTab* page = make_page();
    ASSERT_TRUE(wait_customers_rows(1));
    CrmTable* table = page->customers_view()->table();
    EXPECT_EQ(table->displaycolumns(), c.left_to_right) << c.lang;
    QStringList headings;
    // Headings are gathered in the expected left-to-right order. A key without a definition adds
    // nothing, so the lists would differ in length and the comparison below would fail.
    for (const QString& key : c.left_to_right) {
      for (const auto& def : customers::customer_column_defs()) {
        if (def.key == key) headings << _(def.heading_key);
      }
    }
    EXPECT_EQ(header_texts(table), headings) << c.lang;
    expect_aligned(table);
    // The empty end of the header stays at the right edge in both languages.
    EXPECT_GE(table->header_spacer()->x(), table->header_labels().back()->x());
    // Cells are addressed by column key, so the lookup must give the same name wherever the column
    // stands.
    const QString row = table->get_children().front();
    EXPECT_EQ(table->cell(row, "name"), "Ali");
  }
}

TEST_F(CrmWidgetTest, SalesLogColumnsStartWithTheDateOnTheStartSide) {
  add_sale("Ali", "2024-05-01 10:00:00", 10);
  for (const char* lang : {"en", "ar"}) {
    set_language(lang);
    CRMTab* page = make_page();
    page->show_sales_log_view();
    ASSERT_TRUE(wait_sales_rows(1));
    CrmTable* table = page->sales_log_view()->table();
    const QStringList cols = table->displaycolumns();
    ASSERT_EQ(cols.size(), 8);
    // The start side is the left in English and the right in Arabic, so the date and the actions
    // swap ends of the list.
    EXPECT_EQ(QString(lang) == "en" ? cols.front() : cols.back(), "datetime") << lang;
    EXPECT_EQ(QString(lang) == "en" ? cols.back() : cols.front(), "actions") << lang;
    expect_aligned(table);
  }
}

TEST_F(CrmWidgetTest, TextSizeStepsGrowTheirOwnTableOnly) {
  add_customer("Ali", 5);
  add_sale("Ali", "2024-05-01 10:00:00", 10);
  CRMTab* page = make_page();
  ASSERT_TRUE(wait_customers_rows(1));
  CrmTable* customers = page->customers_view()->table();
  // The starting size is read and not written as a number because headings scale with the page, as
  // the resize below shows.
  const int heading = customers->heading_font_size();
  // Seven presses give a step of only 6: the last one meets the upper limit.
  for (int i = 0; i < 7; ++i) page->customers_view()->font_button(+1)->click();
  EXPECT_EQ(page->customers_view()->font_delta(), 6);
  EXPECT_EQ(customers->heading_font_size(), heading + 6);
  // A single label may use a smaller font than the table's heading size, so the largest one is
  // compared.
  int largest = 0;
  for (QLabel* l : customers->header_labels()) largest = std::max(largest, l->font().pointSize());
  EXPECT_EQ(largest, heading + 6);
  EXPECT_EQ(customers->cell_font_size("phone"), 18);
  EXPECT_EQ(customers->cell_font_size("name"), 19);
  EXPECT_EQ(customers->row_height(), 60) << "customer rows keep their height";
  EXPECT_EQ(get_setting(customers::kCustomersFontDeltaKey), "6");
  // The fallback passed here comes back only if the key was never stored, which shows that the
  // sales log's setting was left alone.
  EXPECT_EQ(get_setting(customers::kSalesLogFontDeltaKey, "unset"), "unset");

  // A resize re-scales the heading and keeps the step on top of it.
  page->window()->resize(1900, 1000);
  flush_events();
  EXPECT_GT(customers->heading_font_size(), heading + 6) << "a wider page, larger headings";
  for (QLabel* l : customers->header_labels()) {
    EXPECT_LE(l->font().pointSize(), customers->heading_font_size());
  }

  page->show_sales_log_view();
  ASSERT_TRUE(wait_sales_rows(1));
  SalesLogView* log = page->sales_log_view();
  EXPECT_EQ(log->font_delta(), 0);
  EXPECT_EQ(log->table()->row_height(), 55);
  for (int i = 0; i < 3; ++i) log->font_button(-1)->click();
  // Three steps down take nine pixels off a sales log row, three for each step, whereas customer
  // rows stayed at 60.
  EXPECT_EQ(log->table()->row_height(), 46);
  EXPECT_EQ(log->table()->cell_font_size("user"), 7);
  EXPECT_EQ(get_setting(customers::kSalesLogFontDeltaKey), "-3");
  EXPECT_EQ(get_setting(customers::kCustomersFontDeltaKey), "6");
}

TEST_F(CrmWidgetTest, ColumnsDialogHidesColumnsOfHeaderAndRowsAlike) {
  add_customer("Ali", 5);
  CRMTab* page = make_page();
  ASSERT_TRUE(wait_customers_rows(1));
  CustomersView* view = page->customers_view();
  view->columns_btn()->click();
  CustomersColumnsDialog* dialog = view->columns_dialog();
  ASSERT_TRUE(dialog);
  // These two columns cannot be switched off, so a table always keeps the customer's name and the
  // row's buttons.
  EXPECT_FALSE(dialog->box("name")->isEnabled());
  EXPECT_FALSE(dialog->box("actions")->isEnabled());
  dialog->box("phone")->setChecked(false);
  dialog->box("invoices")->setChecked(false);
  dialog->save_btn()->click();
  flush_events();
  EXPECT_FALSE(view->columns_dialog());
  // The stored order is not the order of the clicks: phone was unticked first but is written last.
  EXPECT_EQ(get_setting(customers::kHiddenColumnsKey), R"(["invoices", "phone"])");
  // Two of the eleven columns are gone, and the header must lose the same two as the rows.
  EXPECT_EQ(view->table()->displaycolumns().size(), 9);
  EXPECT_FALSE(view->table()->displaycolumns().contains("phone"));
  EXPECT_EQ(view->table()->header_labels().size(), 9);
  expect_aligned(view->table());
}

TEST_F(CrmWidgetTest, AColumnsChoiceThatCannotBeStoredKeepsTheDialogOpen) {
  {
    // The trigger aborts an insert of this one key only, so other settings can still be written
    // while the test runs.
    auto conn = connect_db();
    conn.execute_script(
        "CREATE TRIGGER refuse_columns BEFORE INSERT ON settings WHEN "
        "NEW.key = 'customers_hidden_columns' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  CRMTab* page = make_page();
  CustomersView* view = page->customers_view();
  view->columns_btn()->click();
  CustomersColumnsDialog* dialog = view->columns_dialog();
  ASSERT_TRUE(dialog);
  dialog->box("phone")->setChecked(false);
  dialog->save_btn()->click();
  flush_events();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, MessageKind::Error);
  EXPECT_TRUE(messages[0].text.contains("could not be saved")) << messages[0].text.toStdString();
  EXPECT_TRUE(view->columns_dialog()) << "the choice is not lost";
  // A choice that could not be stored is not applied to the table either, so screen and settings
  // still agree.
  EXPECT_TRUE(view->table()->displaycolumns().contains("phone"));
}

}  // namespace
}  // namespace pos::test
