#pragma once

#include <QPointer>
#include <vector>

class QShortcut;

namespace pos::sales {

class SalesKeys : public QObject {
 private:
  // What ui::bind_page_key hands back, kept to be taken down with the page.
  std::vector<QPointer<QShortcut>> global_shortcuts_;
  QShortcut* help_key_ = nullptr;
};

}  // namespace pos::sales
