/*
 * Binds a key for a page's whole window, but runs the action only while no dialog is open over the
 * page.
 */
#include "ui/page_keys.h"

namespace pos::ui {

QShortcut* bind_page_key(QWidget* page, const QKeySequence& key, std::function<void()> action) {
  auto* shortcut = new QShortcut(key, page);
  shortcut->setContext(Qt::WindowShortcut);
  // The page is the connection's context as well as the shortcut's parent, so the lambda cannot
  // run after the page is gone.
  QObject::connect(shortcut, &QShortcut::activated, page, [page, action] {
    if (!dialog_open_over(page)) action();
  });
  return shortcut;
}

}  // namespace pos::ui
