// A prefilled field selects its whole text as it takes the focus, by a click or by a key, so
// typing replaces it; a part the user drags over, and the cursor of a field the window gives back
// its focus, stay as the user left them.
#include "ui/select_on_focus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "support/widget_test_util.h"

namespace pos::test {
namespace {

// A field that says where its cursor is drawn.
class Field : public QLineEdit {
 public:
  using QLineEdit::cursorRect;
  using QLineEdit::QLineEdit;
};

struct Form {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QLineEdit* other = new QLineEdit(window.get());
  Field* amount = new Field(QStringLiteral("300.00"), window.get());

  Form() {
    auto* column = new QVBoxLayout(window.get());
    column->addWidget(other);
    column->addWidget(amount);
    amount->setFixedWidth(200);
    ui::select_all_on_focus(amount);
    ui::select_all_on_focus(amount);  // asked twice, as a form that reuses a field may
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    other->setFocus();
  }
  // Where the cursor stands before character `i` of the text; the cursor goes back to the start.
  QPoint at(int i) const {
    amount->setCursorPosition(i);
    const QPoint point = amount->cursorRect().center();
    amount->setCursorPosition(0);
    return point;
  }
};

TEST(SelectAllOnFocus, TheWholeTextIsSelectedHoweverTheFieldIsReached) {
  struct Case {
    const char* how;
    std::function<void(Form&)> reach;
    QString selected;
    QString after_typing;
  };
  const Case cases[] = {
      {"a click in the middle",
       [](Form& f) {
         const QPoint middle = f.at(3);
         QTest::mouseClick(f.amount, Qt::LeftButton, {}, middle);
       },
       "300.00", "15"},
      {"the Tab key", [](Form& f) { f.amount->setFocus(Qt::TabFocusReason); }, "300.00", "15"},
      {"the page handing it the focus", [](Form& f) { f.amount->setFocus(Qt::OtherFocusReason); },
       "300.00", "15"},
      {"a press dragged over the decimals",
       [](Form& f) {
         const QPoint from = f.at(4);
         const QPoint to = f.at(6);
         QTest::mousePress(f.amount, Qt::LeftButton, {}, from);
         // With the button held, which QTest's move does not carry.
         QMouseEvent drag(QEvent::MouseMove, to, f.amount->mapToGlobal(to), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(f.amount, &drag);
         QTest::mouseRelease(f.amount, Qt::LeftButton, {}, to);
       },
       "00", "300.15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Form f;
    c.reach(f);
    ASSERT_EQ(QApplication::focusWidget(), f.amount);
    EXPECT_EQ(f.amount->selectedText(), c.selected);
    QTest::keyClicks(f.amount, QStringLiteral("15"));
    EXPECT_EQ(f.amount->text(), c.after_typing);
  }
}

// The window or a menu giving the focus back leaves the cursor where the user left it, so typing
// goes on where it stopped.
TEST(SelectAllOnFocus, TheFocusComingBackKeepsTheCursor) {
  for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
    SCOPED_TRACE(reason);
    Form f;
    f.amount->setFocus(Qt::OtherFocusReason);
    f.amount->setCursorPosition(3);
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(f.amount, &out);
    QFocusEvent in(QEvent::FocusIn, reason);
    QApplication::sendEvent(f.amount, &in);
    EXPECT_FALSE(f.amount->hasSelectedText());
    EXPECT_EQ(f.amount->cursorPosition(), 3);
  }
}

}  // namespace
}  // namespace pos::test
