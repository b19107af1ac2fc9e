#pragma once

#include <QShortcut>

namespace pos::sales {

class SalesKeys : public QObject {
 private:
  // A member shortcut of the page's window: it fires under an open dialog.
  QShortcut save_key_{QKeySequence(Qt::Key_F5), page_};
};

}  // namespace pos::sales
