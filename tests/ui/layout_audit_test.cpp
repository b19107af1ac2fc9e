// The layout audit finds what a cashier could not see whole, and only that.
#include "support/layout_audit.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace pos::test {
namespace {

bool mentions(const QStringList& problems, const QString& what) {
  for (const QString& p : problems)
    if (p.contains(what)) return true;
  return false;
}

TEST(LayoutAudit, EveryAuditedSizeHasItsScreen) {
  for (const QSize& s : kAuditSizes) {
    QScreen* screen = audit_screen(s);
    ASSERT_NE(screen, nullptr) << s.width() << "x" << s.height();
    EXPECT_EQ(screen->geometry().size(), s);
  }
}

TEST(LayoutAudit, AWellLaidOutWindowHasNoProblem) {
  for (const QSize& s : kAuditSizes) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Total: 1,500.00")));
    layout->addWidget(new QPushButton(QStringLiteral("Save")));
    auto* entry = new QLineEdit;
    entry->setPlaceholderText(QStringLiteral("Barcode"));
    layout->addWidget(entry);
    ASSERT_TRUE(show_on_screen(&window, s));
    EXPECT_EQ(window.geometry(), audit_screen(s)->availableGeometry());
    EXPECT_TRUE(audit_layout(&window).isEmpty()) << audit_layout(&window).join('\n').toStdString();
  }
}

TEST(LayoutAudit, ReportsCutTextsAndWidgetsOutsideTheWindow) {
  QWidget window;
  window.resize(400, 300);
  auto* narrow = new QLabel(QStringLiteral("A label far too long for its forty pixels"), &window);
  narrow->setObjectName("narrow");
  narrow->setGeometry(10, 10, 40, 30);
  auto* flat = new QPushButton(QStringLiteral("Save"), &window);
  flat->setObjectName("flat");
  flat->setGeometry(10, 50, 120, 4);
  auto* below = new QPushButton(QStringLiteral("OK"), &window);
  below->setObjectName("below");
  below->setGeometry(10, 290, 80, 30);
  auto* entry = new QLineEdit(&window);
  entry->setObjectName("entry");
  entry->setPlaceholderText(QStringLiteral("Scan a barcode or type a product name"));
  entry->setGeometry(10, 100, 60, 30);
  auto* elided = new QLabel(QStringLiteral("Elided on purpose, very long text"), &window);
  elided->setObjectName("elided");
  elided->setProperty("pos_elides", true);
  elided->setGeometry(10, 150, 40, 30);
  ASSERT_TRUE(show_on_screen(&window, kAuditSizes[1], false));
  const QStringList problems = audit_layout(&window);
  EXPECT_TRUE(mentions(problems, "'narrow'"));
  EXPECT_TRUE(mentions(problems, "'flat'"));
  EXPECT_TRUE(mentions(problems, "'below'"));
  EXPECT_TRUE(mentions(problems, "'entry'"));
  EXPECT_FALSE(mentions(problems, "'elided'"));
}

TEST(LayoutAudit, ScrolledContentAndHiddenWidgetsAreNotProblems) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* area = new QScrollArea;
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  for (int i = 0; i < 80; ++i) column->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
  area->setWidget(content);
  layout->addWidget(area);
  auto* hidden = new QLabel(QStringLiteral("Hidden and far too long for its place"), &window);
  hidden->setGeometry(5000, 5000, 10, 10);
  hidden->hide();
  ASSERT_TRUE(show_on_screen(&window, kAuditSizes[0]));
  EXPECT_TRUE(audit_layout(&window).isEmpty()) << audit_layout(&window).join('\n').toStdString();
}

TEST(LayoutAudit, AWindowLargerThanItsScreenIsReported) {
  QWidget window;
  window.resize(1300, 850);
  ASSERT_TRUE(show_on_screen(&window, kAuditSizes[1], false));
  EXPECT_TRUE(mentions(audit_layout(&window), "outside its screen"));
}

}  // namespace
}  // namespace pos::test
