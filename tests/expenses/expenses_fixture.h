/*
 * Opens the expenses page in a window and lets a test see what the page asks of that window.
 * open_page gives the page either a cloud host, which notes each request in order as a short text,
 * or a plain widget with no cloud interface. The window owns the page, so the page pointer is good
 * only until the next open_page or TearDown.
 */
#pragma once
// The expenses page inside a stand-in main window that records its cloud requests, with the
// message boxes recorded and a fresh program folder.

#include <gtest/gtest.h>

#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "core/db.h"
#include "core/user.h"
#include "expenses/expenses_tab.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/direct_sync_host.h"

namespace pos::expenses::test_support {

class HostWindow : public QWidget, public DirectSyncHost {
 public:
  void trigger_direct_sync() override { calls << QStringLiteral("sync"); }
  void push_pending_expenses() override { calls << QStringLiteral("push expenses"); }
  void push_pending_wage_employees() override { calls << QStringLiteral("push employees"); }
  void push_pending_wage_transactions() override { calls << QStringLiteral("push transactions"); }
  void delete_wage_employee_remote(const QString& remote_id) override {
    calls << QStringLiteral("delete ") + remote_id;
  }
  bool sync_products(std::function<void()> complete) override {
    calls << QStringLiteral("cycle");
    // The completion is kept, not run: the cycle counts as started and stays unfinished until a
    // test calls pending_cycle.
    pending_cycle = std::move(complete);
    return true;
  }
  QStringList calls;
  std::function<void()> pending_cycle;
};

inline UserData admin_user() {
  UserData u;
  u.role = QStringLiteral("admin");
  u.full_name = QStringLiteral("Amina");
  return u;
}

class ExpensesPageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The windows go here, not with the members, so that the flush still runs while the program
    // folder and the box recorder exist.
    host.reset();
    plain_host.reset();
    test::flush_events();
  }

  // The page in a window that is a cloud host, or (hosted false) in a plain window.
  ExpensesTab* open_page(const UserData& user = admin_user(), bool hosted = true) {
    // A test may open the page several times; emptying both keeps at most one window set, which
    // window() relies on.
    host.reset();
    plain_host.reset();
    QWidget* window = nullptr;
    if (hosted) {
      host = std::make_unique<HostWindow>();
      window = host.get();
    } else {
      plain_host = std::make_unique<QWidget>();
      window = plain_host.get();
    }
    window->resize(1366, 768);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    page = new ExpensesTab(window, user);
    layout->addWidget(page);
    window->show();
    test::flush_events();
    return page;
  }

  QWidget* window() const { return host ? static_cast<QWidget*>(host.get()) : plain_host.get(); }

  test::TempProgramDir dir;
  test::ShownBoxes shown;
  std::unique_ptr<HostWindow> host;
  std::unique_ptr<QWidget> plain_host;
  ExpensesTab* page = nullptr;
};

}  // namespace pos::expenses::test_support
