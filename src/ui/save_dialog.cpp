#include "ui/save_dialog.h"

#include <QFileDialog>
#include <utility>

namespace pos {

namespace {

SavePathAsker& asker_slot() {
  static SavePathAsker asker;
  return asker;
}

}  // namespace

QString ask_save_path(QWidget* owner, const QString& title, const QString& suggested_name,
                      const QString& filter) {
  if (const SavePathAsker& asker = asker_slot()) return asker(owner, title, suggested_name);
  return QFileDialog::getSaveFileName(owner, title, suggested_name, filter);
}

SavePathAsker set_save_path_asker(SavePathAsker asker) {
  return std::exchange(asker_slot(), std::move(asker));
}

}  // namespace pos
