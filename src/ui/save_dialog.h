#pragma once
// The program's file and folder dialogs, the only ones it opens, with one test seam for every page
// that writes a file the user names. They name and draw files from their names alone: a dialog that looks inside files to guess their
// type opens and closes the database file, and closing any descriptor of a file drops every lock
// this process holds on it, so a second process would take the open database for unused.

#include <QString>
#include <functional>

class QWidget;

namespace pos {

// Where a chooser opens: the folder of the last file or folder chosen in one during this run
// while it still exists, else the user's documents folder, else the home folder. Never the
// program folder the program runs in.
QString chooser_start_folder();

// Returns the chosen path, empty when the user cancels.
using SavePathAsker =
    std::function<QString(QWidget* owner, const QString& title, const QString& suggested_name)>;

// Opens in chooser_start_folder() with `suggested_name` filled in, a file name (a folder before it
// is dropped: no caller chooses where the chooser opens); `filter` in the dialog's form ("PDF
// files (*.pdf)"); the asker, when set, answers instead, asked with the name alone. What is
// chosen is remembered.
QString ask_save_path(QWidget* owner, const QString& title, const QString& suggested_name,
                      const QString& filter);
// An empty asker restores the real dialog; returns the previous one.
SavePathAsker set_save_path_asker(SavePathAsker asker);

// The file the user chooses to read, opening in chooser_start_folder(); empty when the user cancels
// or chooses the program's database (told with a warning: reading it would drop its locks).
QString ask_open_path(QWidget* owner, const QString& title, const QString& filter);

// The folder the user chooses, opening in `start` (chooser_start_folder() when empty); empty when
// the user cancels.
QString ask_folder(QWidget* owner, const QString& title, const QString& start = {});

// A dialog filter for pictures named in the interface language: `patterns` as "*.png *.jpg".
QString image_files_filter(const QString& patterns);

// The other kinds of file the choosers list.
enum class FileKind { Pdf, Png, Database, Excel, Csv, All };
// The dialog filter of one kind, named in the interface language ("Fichiers PDF (*.pdf)").
QString file_filter(FileKind kind);
// What the choosers' type column says of an entry, from its kind and name alone, in the
// interface language: a folder, a file by its extension ("Fichier PDF"), a file without one.
QString file_type_text(bool is_folder, const QString& file_name);

}  // namespace pos
