# Reads the sources under ROOT (its src/, tests/ and bench/) and fails when a file other than the
# program's own dialog names a file dialog, its file model or icon provider, a type guess that
# reads a file's contents, or one of the user's folders a chooser would be sent to. Such a dialog or guess opens and closes the files it shows; closing any
# descriptor of the database drops every lock this process holds on it, and a second process then
# takes the open database for unused. Run as: cmake -DROOT=<checkout> -P file_choosers.cmake

if(NOT ROOT)
  message(FATAL_ERROR "file_choosers: ROOT is not set")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/source_names.cmake)

pos_names_outside(_faults ROOT ${ROOT} WHO "ui/save_dialog"
  # Qt's dialog and what it lists with, and every way to tell a type from the contents.
  NAMES QFileDialog QFileSystemModel QFileIconProvider QAbstractFileIconProvider QMimeDatabase
        MatchContent mimeTypeForData mimeTypeForFileNameAndData QImageReader::imageFormat
  # file|reason: the places that may name them.
  ALLOWED
    "src/ui/save_dialog.cpp|the one dialog: icons and types from the names alone"
    "tests/ui/file_dialog_locks_test.cpp|finds the shown dialog and its model to wait for the listing and cancel it"
    "tests/support/chooser_watch.cpp|finds the shown dialog to read the folder it opened in, then cancels it or chooses in it")

# A chooser opens where chooser_start_folder says, the folder last chosen first: a path into the
# user's folders handed to a chooser would open it there every time.
pos_names_outside(_folder_faults ROOT ${ROOT} WHO "chooser_start_folder (ui/save_dialog)"
  NAMES DocumentsLocation DesktopLocation DownloadLocation HomeLocation homePath
  ALLOWED
    "src/ui/save_dialog.cpp|chooser_start_folder: the documents folder, else home, after the folder last chosen")
list(APPEND _faults ${_folder_faults})

if(_faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR "File choosers outside ui/save_dialog:\n  ${_lines}")
endif()
message(STATUS "Every file chooser goes through ui/save_dialog in ${ROOT}")
