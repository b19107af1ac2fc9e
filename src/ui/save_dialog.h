#pragma once
// The save-file dialog, with one test seam for every page that writes a file the user names.

#include <QString>
#include <functional>

class QWidget;

namespace pos {

// Returns the chosen path, empty when the user cancels.
using SavePathAsker =
    std::function<QString(QWidget* owner, const QString& title, const QString& suggested_name)>;

// `filter` in the dialog's form ("PDF files (*.pdf)"); the asker, when set, answers instead.
QString ask_save_path(QWidget* owner, const QString& title, const QString& suggested_name,
                      const QString& filter);
// An empty asker restores the real dialog; returns the previous one.
SavePathAsker set_save_path_asker(SavePathAsker asker);

}  // namespace pos
