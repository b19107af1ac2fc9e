#pragma once
// Set-up of the customers-screen widget tests: a fresh database with a few customers and sales,
// no real message boxes, and a window that holds the page beside a sidebar as the main window
// does.

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

#include "customers/crm_tab.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/message_box.h"

namespace pos::test {

struct ShownMessage {
  MessageKind kind;
  QString text;
};

class CrmWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void set_language(const QString& code);
  void add_customer(const QString& name, double debt);
  void add_sale(const QString& customer, const QString& date, double total);
  // A window with a sidebar and the page filling the rest; `host`, when given, is that window (a
  // main window's stand-in with its cloud calls).
  CRMTab* make_page(CrmServices services = {}, std::unique_ptr<QWidget> host = {});
  // The same, the page opening the program's add, edit and account windows.
  CRMTab* page_with_windows(std::unique_ptr<QWidget> host = {});
  // The first visible widget of that kind in the window, once the queued events have run.
  template <typename T>
  T* shown() {
    flush_events();
    for (T* w : window->findChildren<T*>()) {
      if (w->isVisible()) return w;
    }
    return nullptr;
  }
  // Waits until the view on screen shows a load.
  bool wait_customers_rows(int count);
  bool wait_sales_rows(int count);

  std::unique_ptr<TempProgramDir> dir;
  std::unique_ptr<QWidget> window;
  std::vector<ShownMessage> messages;
};

}  // namespace pos::test
