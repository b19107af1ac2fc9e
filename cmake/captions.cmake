# Fails when a widget file puts a translated text on a button, tab, menu item, check box, radio
# button or group box past ui::caption (ui/caption.h): such widgets read "&" as a shortcut marker,
# so "Prices & Quantity" would show as "Prices _Quantity". SRC: the sources.
# Run as: cmake -DSRC=<src folder> -P captions.cmake

if(NOT SRC)
  message(FATAL_ERROR "captions: SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/widget_files.cmake)
pos_sources(${SRC} TRUE _files)

# A translated text as it is written at the call: `_(`, `ic(_(`, or a fixed lead added to one.
set(_shown "(ic\\([ \n]*)?(QStringLiteral\\(\"[^\"]*\"\\)[ \n]*\\+[ \n]*)?_\\(")
set(_kinds "QPushButton|QToolButton|QCheckBox|QRadioButton|QGroupBox|QAction|QMenu")
set(_buttons "QPushButton|QToolButton|QCheckBox|QRadioButton|QAbstractButton")
# Each rule: a regular expression and what the fault says.
set(_made "(${_kinds})\\([ \n]*${_shown}")
set(_made_says "makes a widget with")
set(_tab "(addTab|insertTab)\\([^;]*,[ \n]*${_shown}")
set(_tab_says "adds a tab with")
set(_tab_text "setTabText\\([^;]*,[ \n]*${_shown}")
set(_tab_text_says "names a tab with")
set(_item "(addAction|addMenu|addButton|setTitle)\\([ \n]*${_shown}")
set(_item_says "adds an item with")

set(_faults "")
foreach(_file ${_files})
  if(_file STREQUAL "ui/caption.cpp")
    continue()
  endif()
  file(READ ${SRC}/${_file} _text)
  string(FIND "${_text}" "_(" _at)
  if(_at EQUAL -1)
    continue()
  endif()
  foreach(_rule _made _tab _tab_text _item)
    if(_text MATCHES "${${_rule}}")
      list(APPEND _faults "${_file}: ${${_rule}_says} a translated text past ui::caption")
    endif()
  endforeach()
  # setText is a button's only when the file (or its header) makes the name one.
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*(->|\\.)setText\\([ \n]*${_shown}" _calls "${_text}")
  set(_context "${_text}")
  string(REGEX REPLACE "\\.cpp$" ".h" _header "${_file}")
  if(NOT _header STREQUAL _file AND EXISTS ${SRC}/${_header})
    file(READ ${SRC}/${_header} _declared)
    string(APPEND _context "${_declared}")
  endif()
  foreach(_call ${_calls})
    string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" _name "${_call}")
    if(_context MATCHES "(${_buttons})[ ]*\\*[ ]*(const[ ]+)?${_name}[^A-Za-z0-9_]"
       OR _context MATCHES "${_name}[ ]*=[ ]*new[ ]+(${_buttons})[^A-Za-z0-9_]")
      list(APPEND _faults "${_file}: sets a translated text on the button ${_name} past ui::caption")
    endif()
  endforeach()
endforeach()

if(_faults)
  list(REMOVE_DUPLICATES _faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR "Texts put on buttons, tabs and menus past ui::caption:\n  ${_lines}")
endif()
message(STATUS "Every text on a button, tab or menu goes through ui::caption")
