// A message longer than the screen (the shortcuts help) opens whole on the owner's screen, its
// text scrolling inside; short messages stay plain message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "support/layout_audit.h"
#include "support/widget_test_util.h"
#include "ui/message_box.h"

namespace pos {
namespace {

// Shows a real box from `owner` and, while it is open, hands it to `look` and closes it.
void with_real_box(QWidget* owner, const QString& text, const std::function<void(QWidget*)>& look) {
  const MessageBoxHandler previous = set_message_box_handler({});
  QTimer::singleShot(0, [&] {
    test::flush_events();
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    look(box);
    box->close();
  });
  show_info(owner, QStringLiteral("Shortcuts"), text);
  set_message_box_handler(previous);
}

TEST(LongMessage, ALongTextOpensWholeOnTheOwnersScreenAndScrolls) {
  QStringList lines;
  for (int i = 1; i <= 60; ++i)
    lines << QStringLiteral("F%1  - a shortcut of the sales page").arg(i);
  QWidget owner;
  owner.resize(1200, 650);
  ASSERT_TRUE(test::show_on_screen(&owner, QSize(1280, 720)));
  bool looked = false;
  with_real_box(&owner, lines.join('\n'), [&](QWidget* box) {
    looked = true;
    EXPECT_EQ(qobject_cast<QMessageBox*>(box), nullptr);
    ASSERT_NE(box->findChild<QPlainTextEdit*>(), nullptr);
    EXPECT_TRUE(owner.screen()->geometry().contains(box->frameGeometry()));
    EXPECT_TRUE(test::audit_layout(box).isEmpty())
        << test::audit_layout(box).join('\n').toStdString();
  });
  EXPECT_TRUE(looked);
  with_real_box(&owner, QStringLiteral("Saved."),
                [](QWidget* box) { EXPECT_NE(qobject_cast<QMessageBox*>(box), nullptr); });
}

}  // namespace
}  // namespace pos
