// The mouse wheel over a drop-down, spin box or slider in a scrolled page: without the focus it
// scrolls the page and leaves the value, with the focus it changes the value. The wheel is
// delivered as the window system delivers it: to the widget under the pointer, as a spontaneous
// event that Qt passes up to the parents and that gives the focus to a widget asking for it.
#include "ui/wheel_guard.h"

#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "ui/option_menu.h"
#include "ui_test_util.h"

namespace pos {
namespace {

// One notch down over the middle of `w`, to the widget under the pointer there.
void turn_wheel_over(QWidget* w) {
  const QPoint global = w->mapToGlobal(w->rect().center());
  QWidget* window = w->window();
  QWidget* under = window->childAt(window->mapFromGlobal(global));
  ASSERT_NE(under, nullptr);
  const QPointF local = under->mapFromGlobal(QPointF(global));
  QWheelEvent e(local, QPointF(global), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&e);
  qApp->notify(under, &e);
}

struct Control {
  const char* name;
  std::function<QWidget*()> make;
  std::function<QString(QWidget*)> value;
};

std::vector<Control> controls() {
  return {
      {"drop-down",
       [] {
         auto* c = new QComboBox;
         c->addItems({"daily", "weekly", "monthly"});
         return c;
       },
       [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
      {"option menu",
       [] {
         return new RTLOptionMenu(nullptr, {"daily", "weekly", "monthly"});
       },
       [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
      {"editable drop-down",
       [] {
         auto* c = new QComboBox;
         c->setEditable(true);
         c->addItems({"daily", "weekly", "monthly"});
         return c;
       },
       [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
      {"spin box",
       [] {
         auto* s = new QSpinBox;
         s->setRange(0, 100);
         s->setValue(50);
         return s;
       },
       [](QWidget* w) { return QString::number(static_cast<QSpinBox*>(w)->value()); }},
      {"decimal spin box",
       [] {
         auto* s = new QDoubleSpinBox;
         s->setRange(0, 100);
         s->setValue(50);
         return s;
       },
       [](QWidget* w) { return QString::number(static_cast<QDoubleSpinBox*>(w)->value()); }},
      {"date", [] { return new QDateEdit(QDate(2024, 5, 10)); },
       [](QWidget* w) { return static_cast<QDateEdit*>(w)->date().toString(Qt::ISODate); }},
      {"slider",
       [] {
         auto* s = new QSlider(Qt::Horizontal);
         s->setRange(0, 100);
         s->setValue(50);
         return s;
       },
       [](QWidget* w) { return QString::number(static_cast<QSlider*>(w)->value()); }},
  };
}

// A page taller than its scroll area: a line edit to hold the focus, the control, then more.
class WheelGuardTest : public ::testing::Test {
 protected:
  void SetUp() override { install_wheel_guard(); }

  void open_page(QWidget* control) {
    window_ = std::make_unique<QWidget>();
    window_->resize(400, 300);
    auto* outer = new QVBoxLayout(window_.get());
    area_ = new QScrollArea(window_.get());
    area_->setWidgetResizable(true);
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    entry_ = new QLineEdit(page);
    l->addWidget(entry_);
    l->addSpacing(60);
    control->setParent(page);
    l->addWidget(control);
    l->addSpacing(2000);
    area_->setWidget(page);
    outer->addWidget(area_);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    entry_->setFocus();
    test::flush_events();
    ASSERT_TRUE(entry_->hasFocus());
  }
  int scrolled() const { return area_->verticalScrollBar()->value(); }

  std::unique_ptr<QWidget> window_;
  QScrollArea* area_ = nullptr;
  QLineEdit* entry_ = nullptr;
};

TEST_F(WheelGuardTest, WithoutTheFocusTheWheelScrollsThePageAndLeavesTheValue) {
  for (const Control& c : controls()) {
    SCOPED_TRACE(c.name);
    QWidget* control = c.make();
    open_page(control);
    const QString before = c.value(control);
    turn_wheel_over(control);
    test::flush_events();
    EXPECT_EQ(c.value(control), before);
    EXPECT_GT(scrolled(), 0);
    EXPECT_TRUE(entry_->hasFocus()) << "the wheel took the focus";
  }
}

TEST_F(WheelGuardTest, WithTheFocusTheWheelChangesTheValueAndTheScrollBarsKeepTheirs) {
  for (const Control& c : controls()) {
    SCOPED_TRACE(c.name);
    QWidget* control = c.make();
    open_page(control);
    control->setFocus();
    test::flush_events();
    ASSERT_TRUE(control->hasFocus());
    const QString before = c.value(control);
    turn_wheel_over(control);
    test::flush_events();
    EXPECT_NE(c.value(control), before);
    EXPECT_EQ(scrolled(), 0);
  }
  // The page's own scroll bar has no focus and takes the wheel all the same.
  open_page(new QSpinBox);
  turn_wheel_over(area_->verticalScrollBar());
  test::flush_events();
  EXPECT_GT(scrolled(), 0);
}

}  // namespace
}  // namespace pos
