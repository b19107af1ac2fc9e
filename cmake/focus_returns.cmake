# Fails where the program hands the keyboard focus to a field on its own without going through
# ui::return_focus, which waits while a button is held or a field is in use: a timer that sets the
# focus, a handler of a dialog's end or of a focus change that sets it, or a file of the sales page
# (not one of its dialogs) that sets it. Qt drops a held button's click when the focus leaves it.
# SRC: the sources.
cmake_policy(VERSION 3.20)
if(NOT SRC)
  message(FATAL_ERROR "focus_returns: SRC is not set")
endif()

# The sales page's dialogs move the focus between their own fields on the user's keys.
set(_sales_dialogs qty_dialog.cpp returns_panel.cpp sale_windows.cpp shift_dialogs.cpp
                   customer_search.cpp)

# TRUE when a call in `text` that starts at `opener` holds "setFocus(" and matches `also`
# (empty: anything).
function(_focus_pieces text opener also out)
  set(_hit FALSE)
  set(_rest "${text}")
  string(LENGTH "${opener}" _opener_length)
  while(TRUE)
    string(FIND "${_rest}" "${opener}" _at)
    if(_at EQUAL -1)
      break()
    endif()
    math(EXPR _from "${_at} + ${_opener_length}")
    string(SUBSTRING "${_rest}" ${_from} -1 _rest)
    # A call without a lambda ends at its ");", one with a lambda at the lambda's "})".
    string(FIND "${_rest}" "{" _brace)
    string(FIND "${_rest}" ");" _end)
    if(_brace EQUAL -1 OR (NOT _end EQUAL -1 AND _end LESS _brace))
      set(_end_mark ");")
    else()
      set(_end_mark "})")
    endif()
    string(FIND "${_rest}" "${_end_mark}" _end)
    if(_end EQUAL -1)
      set(_piece "${_rest}")
    else()
      string(SUBSTRING "${_rest}" 0 ${_end} _piece)
    endif()
    string(FIND "${_piece}" "setFocus(" _focus)
    if(NOT _focus EQUAL -1)
      if(also STREQUAL "" OR _piece MATCHES "${also}")
        set(_hit TRUE)
        break()
      endif()
    endif()
  endwhile()
  set(${out} ${_hit} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _files RELATIVE "${SRC}" "${SRC}/*.cpp")
list(SORT _files)
set(_faults)
foreach(_file ${_files})
  if(_file STREQUAL "ui/focus_return.cpp")
    continue()
  endif()
  file(READ "${SRC}/${_file}" _text)
  # What a comment says is not code.
  string(REGEX REPLACE "//[^\n]*" "" _text "${_text}")
  _focus_pieces("${_text}" "singleShot(" "" _timer)
  if(_timer)
    list(APPEND _faults "${_file}: sets the focus from a timer")
  endif()
  _focus_pieces("${_text}" "connect(" "::(destroyed|focusChanged|emptied|closed)" _handler)
  if(_handler)
    list(APPEND _faults "${_file}: sets the focus when a dialog ends or the focus moves")
  endif()
  get_filename_component(_name "${_file}" NAME)
  if(_file MATCHES "^sales/[^/]+$" AND NOT _name IN_LIST _sales_dialogs
     AND _text MATCHES "setFocus\\(")
    list(APPEND _faults "${_file}: sets the focus on the sales page itself")
  endif()
endforeach()

if(_faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR
          "The focus is handed back without ui::return_focus (ui/focus_return.h):\n  ${_lines}")
endif()
message(STATUS "Every focus return goes through ui::return_focus")
