/*
 * Gives the window an action on F1; the shortcut works only once the action is added to a widget.
 */
#include "app/pos_app.h"

namespace pos::app {

void POSApp::build_actions() {
  auto* search = new QAction(this);
  search->setShortcut(QKeySequence(Qt::Key_F1));
  addAction(search);
}

}  // namespace pos::app
