// Every text of the text tables that holds "&", put through ui::caption on each kind of widget
// that reads "&" as a shortcut marker, reads back with its "&" and takes no shortcut letter.
#include "ui/caption.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "core/translator.h"
#include "support/language_guard.h"

namespace pos {
namespace {

// What a screen reader is given: the text as the widget draws it, the marker taken out.
QString accessible_name(QObject* object, int child = -1) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  if (face && child >= 0) face = face->child(child);
  return face ? face->text(QAccessible::Name) : QString();
}

struct Kind {
  const char* name;
  // Puts the text on a new widget and gives back the text it holds and the name it shows.
  std::function<std::pair<QString, QString>(QWidget* parent, const QString& text)> show;
};

const Kind kKinds[] = {
    {"push button",
     [](QWidget* parent, const QString& text) {
       auto* b = new QPushButton(ui::caption(text), parent);
       return std::pair{b->text(), accessible_name(b)};
     }},
    {"tool button",
     [](QWidget* parent, const QString& text) {
       auto* b = new QToolButton(parent);
       b->setText(ui::caption(text));
       return std::pair{b->text(), accessible_name(b)};
     }},
    {"check box",
     [](QWidget* parent, const QString& text) {
       auto* b = new QCheckBox(ui::caption(text), parent);
       return std::pair{b->text(), accessible_name(b)};
     }},
    {"radio button",
     [](QWidget* parent, const QString& text) {
       auto* b = new QRadioButton(ui::caption(text), parent);
       return std::pair{b->text(), accessible_name(b)};
     }},
    {"group box",
     [](QWidget* parent, const QString& text) {
       auto* b = new QGroupBox(ui::caption(text), parent);
       return std::pair{b->title(), accessible_name(b)};
     }},
    {"tab",
     [](QWidget* parent, const QString& text) {
       auto* tabs = new QTabWidget(parent);
       tabs->addTab(new QWidget(tabs), QStringLiteral("first"));
       tabs->addTab(new QWidget(tabs), ui::caption(text));
       return std::pair{tabs->tabText(1), accessible_name(tabs->tabBar(), 1)};
     }},
    {"menu item",
     [](QWidget* parent, const QString& text) {
       auto* menu = new QMenu(parent);
       QAction* action = menu->addAction(ui::caption(text));
       return std::pair{action->text(), accessible_name(menu, 0)};
     }},
};

TEST(Captions, TextsWithAnAmpersandShowItOnEveryKindOfWidget) {
  int seen = 0;
  for (const char* lang : {"en", "fr", "ar"}) {
    test::LanguageGuard language(lang);
    for (const auto& [key, stored] : translator().table(QString::fromLatin1(lang))) {
      if (!stored.contains(QLatin1Char('&'))) continue;
      const QString text = _(key);
      ++seen;
      for (const Kind& kind : kKinds) {
        QWidget parent;
        const auto [held, shown] = kind.show(&parent, text);
        const std::string what = std::string(lang) + " " + key.toStdString() + " on a " + kind.name;
        EXPECT_EQ(shown, text) << what;
        EXPECT_TRUE(QKeySequence::mnemonic(held).isEmpty()) << what;
      }
    }
  }
  // The tables hold such texts ("Prices & Quantity"); none found means the test reads nothing.
  EXPECT_GE(seen, 5);
}

}  // namespace
}  // namespace pos
