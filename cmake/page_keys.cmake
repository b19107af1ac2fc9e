# Fails where a key is bound past ui::bind_page_key (ui/page_keys.h), which keeps a page's
# window-wide key from acting while an in-window dialog is open over the page: a QShortcut made
# anywhere else, in whatever form (new, a member or a local, make_unique, a subclass), a
# QShortcut's own signal connected, a shortcut set on an action or a button, a menu action added
# with a key, or a key grabbed by hand. Other sources name QShortcut only to hold what
# bind_page_key hands back: a pointer, a QPointer, a declaration and the include.
# SRC: the sources.
cmake_policy(VERSION 3.20)
if(NOT SRC)
  message(FATAL_ERROR "page_keys: SRC is not set")
endif()

file(GLOB_RECURSE _files RELATIVE "${SRC}" "${SRC}/*.cpp" "${SRC}/*.h")
list(SORT _files)
set(_faults)
foreach(_file ${_files})
  if(_file STREQUAL "ui/page_keys.cpp")
    continue()
  endif()
  file(READ "${SRC}/${_file}" _text)
  # What a comment says is not code.
  string(REGEX REPLACE "//[^\n]*" "" _text "${_text}")
  set(_named "${_text}")
  string(REGEX REPLACE "#[ \t]*include[ \t]*<QShortcut>" "" _named "${_named}")
  string(REGEX REPLACE "class[ \t\n]+QShortcut[ \t\n]*;" "" _named "${_named}")
  string(REGEX REPLACE "QPointer[ \t\n]*<[ \t\n]*QShortcut[ \t\n]*>" "" _named "${_named}")
  string(REGEX REPLACE "QShortcut[ \t\n]*\\*" "" _named "${_named}")
  if(_named MATCHES "(^|[^A-Za-z0-9_])QShortcut[ \t\n]*::")
    list(APPEND _faults "${_file}: connects to a QShortcut's own signal")
    string(REGEX REPLACE "QShortcut[ \t\n]*::" "" _named "${_named}")
  endif()
  if(_named MATCHES "(^|[^A-Za-z0-9_])QShortcut([^A-Za-z0-9_]|$)")
    list(APPEND _faults "${_file}: makes a QShortcut")
  endif()
  if(_text MATCHES "(setShortcuts?|setShortcutContext)[ \t\n]*\\(")
    list(APPEND _faults "${_file}: sets a shortcut")
  endif()
  if(_text MATCHES "grabShortcut[ \t\n]*\\(")
    list(APPEND _faults "${_file}: grabs a key")
  endif()
  # A key anywhere in the statement that adds the action.
  if(_text MATCHES "addAction[ \t\n]*\\([^;]*(QKeySequence|Qt::Key_|Qt::(CTRL|ALT|SHIFT|META))")
    list(APPEND _faults "${_file}: adds an action with a key")
  endif()
endforeach()

if(_faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR
          "A key is bound past ui::bind_page_key (ui/page_keys.h):\n  ${_lines}")
endif()
message(STATUS "Every window-wide key goes through ui::bind_page_key")
