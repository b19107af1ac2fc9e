/*
 * Polls the application's top-level windows by timer while a caller's function runs, and answers
 * the first visible file dialog found. The dialog's state is read before it is changed, so the
 * result shows how it opened.
 */
#include "support/chooser_watch.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace pos::test {

std::optional<ChooserSeen> seen_opening(const std::function<void()>& open, const QString& choose) {
  std::optional<ChooserSeen> seen;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      // Stopping first means one dialog is handled per call and no later tick overwrites the
      // result.
      watch.stop();
      const QStringList selected = dialog->selectedFiles();
      seen = ChooserSeen{QDir(dialog->directory()).absolutePath(),
                         dialog->acceptMode() == QFileDialog::AcceptSave && !selected.isEmpty()
                             ? QFileInfo(selected.first()).fileName()
                             : QString()};
      if (choose.isEmpty()) {
        dialog->reject();
      } else {
        if (QFileInfo(choose).isDir()) {
          dialog->setDirectory(choose);
        } else {
          dialog->selectFile(choose);
        }
        // Queued, so the dialog closes after this callback has returned.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
      }
      return;
    }
  });
  // Ticks arrive only while events are processed, so `open` has to run an event loop, as a modal
  // dialog does.
  watch.start(20);
  open();
  return seen;
}

}  // namespace pos::test
