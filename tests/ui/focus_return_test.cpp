// Handing the focus back to a field waits while the user is pressing or using another control,
// and then lands, unless the user has chosen a field of their own to type in.
#include "ui/focus_return.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "support/widget_test_util.h"

namespace pos::test {
namespace {

struct Page {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QLineEdit* target = new QLineEdit(window.get());
  QLineEdit* other = new QLineEdit(window.get());
  QPushButton* button = new QPushButton(QStringLiteral("go"), window.get());
  QComboBox* combo = new QComboBox(window.get());
  QMenu* menu = new QMenu(window.get());

  Page() {
    auto* column = new QVBoxLayout(window.get());
    for (QWidget* w : std::initializer_list<QWidget*>{target, other, button, combo})
      column->addWidget(w);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    menu->addAction(QStringLiteral("item"));
    window->resize(300, 200);
    window->show();
    window->activateWindow();
  }
  QWindow* handle() const { return window->windowHandle(); }
  QPoint centre_of(QWidget* w) const {
    return handle()->mapFromGlobal(w->mapToGlobal(w->rect().center()));
  }
  void press(QWidget* w) { QTest::mousePress(handle(), Qt::LeftButton, {}, centre_of(w)); }
  void release(QWidget* w) { QTest::mouseRelease(handle(), Qt::LeftButton, {}, centre_of(w)); }
};

struct InUseCase {
  const char* name;
  std::function<void(Page&)> start;  // the user starts using a control
  std::function<void(Page&)> end;    // and is done with it
  bool lands;                        // the return reaches the target afterwards
  int clicks = 0;                    // of the button: a press held through the wait clicks
};

void PrintTo(const InUseCase& c, std::ostream* os) { *os << c.name; }

class FocusReturnTest : public ::testing::TestWithParam<InUseCase> {};

TEST_P(FocusReturnTest, WaitsWhileAControlIsInUse) {
  const InUseCase& c = GetParam();
  Page page;
  ASSERT_TRUE(QTest::qWaitForWindowActive(page.window.get()));
  QSignalSpy clicks(page.button, &QPushButton::clicked);
  page.button->setFocus();
  c.start(page);
  QWidget* in_use = QApplication::focusWidget();
  ui::return_focus(page.target, ui::FocusReturn().after(0));
  EXPECT_TRUE(ui::control_in_use());
  QTest::qWait(150);
  EXPECT_NE(QApplication::focusWidget(), page.target);
  EXPECT_EQ(QApplication::focusWidget(), in_use);
  c.end(page);
  QTest::qWait(100);
  flush_events();
  EXPECT_EQ(QApplication::focusWidget() == page.target, c.lands);
  EXPECT_EQ(clicks.count(), c.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    States, FocusReturnTest,
    ::testing::Values(InUseCase{"ButtonHeld", [](Page& p) { p.press(p.button); },
                                [](Page& p) { p.release(p.button); }, true, 1},
                      InUseCase{"DropDownOpen", [](Page& p) { p.combo->showPopup(); },
                                [](Page& p) { p.combo->hidePopup(); }, true},
                      InUseCase{"MenuOpen",
                                [](Page& p) { p.menu->popup(p.window->mapToGlobal(QPoint(5, 5))); },
                                [](Page& p) { p.menu->hide(); }, true},
                      // A press that puts the focus in another field: the field stays.
                      InUseCase{"PressInAnotherField", [](Page& p) { p.press(p.other); },
                                [](Page& p) { p.release(p.other); }, false},
                      // A drop-down used with the keys keeps them.
                      InUseCase{"DropDownChosenFrom",
                                [](Page& p) {
                                  p.combo->setFocus();
                                  p.combo->showPopup();
                                },
                                [](Page& p) { p.combo->hidePopup(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Typing in another field after the return was asked for keeps the focus there.
TEST(FocusReturn, TypingInAnotherFieldKeepsIt) {
  Page page;
  ASSERT_TRUE(QTest::qWaitForWindowActive(page.window.get()));
  page.button->setFocus();
  ui::return_focus(page.target, ui::FocusReturn().after(60));
  page.other->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(page.other, QStringLiteral("12"));
  QTest::qWait(120);
  EXPECT_EQ(QApplication::focusWidget(), page.other);
  EXPECT_EQ(page.other->text(), QStringLiteral("12"));
}

TEST(FocusReturn, LandsAtOnceWhenNothingIsInUse) {
  Page page;
  ASSERT_TRUE(QTest::qWaitForWindowActive(page.window.get()));
  page.other->setFocus();
  page.target->setText(QStringLiteral("1"));
  ui::return_focus(page.target, ui::FocusReturn().selecting_all());
  EXPECT_EQ(QApplication::focusWidget(), page.target);
  EXPECT_EQ(page.target->selectedText(), QStringLiteral("1"));
}

TEST(FocusReturn, IsDroppedForAHiddenTargetOrWhenNoLongerWanted) {
  Page page;
  ASSERT_TRUE(QTest::qWaitForWindowActive(page.window.get()));
  page.other->setFocus();
  page.target->hide();
  ui::return_focus(page.target);
  QTest::qWait(50);
  page.target->show();
  ui::return_focus(page.target, ui::FocusReturn().after(0).only_if([] { return false; }));
  QTest::qWait(50);
  EXPECT_EQ(QApplication::focusWidget(), page.other);
}

}  // namespace
}  // namespace pos::test
