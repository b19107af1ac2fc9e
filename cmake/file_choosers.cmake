# Reads the sources under ROOT (its src/, tests/ and bench/) and fails when a file other than the
# program's own dialog names a file dialog, its file model or icon provider, or a type guess that
# reads a file's contents. Such a dialog or guess opens and closes the files it shows; closing any
# descriptor of the database drops every lock this process holds on it, and a second process then
# takes the open database for unused. Run as: cmake -DROOT=<checkout> -P file_choosers.cmake

if(NOT ROOT)
  message(FATAL_ERROR "file_choosers: ROOT is not set")
endif()

# The names: Qt's dialog and what it lists with, and every way to tell a type from the contents.
set(_names "QFileDialog" "QFileSystemModel" "QFileIconProvider" "QAbstractFileIconProvider"
           "QMimeDatabase" "MatchContent" "mimeTypeForData" "mimeTypeForFileNameAndData"
           "QImageReader::imageFormat")

# file|reason: the places that may name them.
set(_allowed
    "src/ui/save_dialog.cpp|the one dialog: icons and types from the names alone"
    "tests/ui/file_dialog_locks_test.cpp|finds the shown dialog and its model to wait for the listing and cancel it")

set(_faults)
foreach(_top src tests bench)
  if(NOT IS_DIRECTORY ${ROOT}/${_top})
    continue()
  endif()
  file(GLOB_RECURSE _files RELATIVE ${ROOT} ${ROOT}/${_top}/*.cpp ${ROOT}/${_top}/*.h)
  list(SORT _files)
  # The checks' own sample trees break the rule on purpose.
  list(FILTER _files EXCLUDE REGEX "^tests/cmake/")
  foreach(_file ${_files})
    set(_ok FALSE)
    foreach(_entry ${_allowed})
      string(REPLACE "|" ";" _entry "${_entry}")
      list(GET _entry 0 _allowed_file)
      if(_file STREQUAL _allowed_file)
        set(_ok TRUE)
      endif()
    endforeach()
    if(_ok)
      continue()
    endif()
    file(READ ${ROOT}/${_file} _text)
    foreach(_name ${_names})
      string(FIND "${_text}" "${_name}" _at)
      if(NOT _at EQUAL -1)
        list(APPEND _faults "${_file}: names ${_name}, which only ui/save_dialog may")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR "File choosers outside ui/save_dialog:\n  ${_lines}")
endif()
message(STATUS "Every file chooser goes through ui/save_dialog in ${ROOT}")
