#include "ui/tab_sides.h"

#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>

#include "core/translator.h"
#include "ui/themed_style.h"

namespace pos::ui {

namespace {

// The program's style with the tab bar at the right of its tab widget. The bar itself may be
// drawn in this style too (a style sheet around hands it down): its tabs keep the start of its
// own right-to-left direction.
class RightTabsStyle : public QProxyStyle {
 public:
  RightTabsStyle() : QProxyStyle(make_program_style()) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_TabBar_Alignment && qobject_cast<const QTabWidget*>(widget))
      return Qt::AlignRight;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

void start_tabs_on_reading_side(QTabWidget* tabs) {
  if (!tabs || is_ltr()) return;
  tabs->tabBar()->setLayoutDirection(Qt::RightToLeft);
  auto* style = new RightTabsStyle();
  style->setParent(tabs);
  tabs->setStyle(style);
}

}  // namespace pos::ui
