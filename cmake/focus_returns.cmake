# Fails where the program hands the keyboard focus to a field on its own without going through
# ui::return_focus, which waits while a button is held or a field is in use: a timer (a single shot
# or a timer's timeout) that sets the focus, a call queued through _safe_after or invokeMethod that
# sets it, a handler of a dialog's end or of a focus change that sets it, or a file of the sales
# page (not one of its dialogs) that sets it. The focus is set by a call, by the member pointer
# QWidget::setFocus or by its name "setFocus". Qt drops a held button's click when the focus
# leaves it.
# SRC: the sources.
cmake_policy(VERSION 3.20)
if(NOT SRC)
  message(FATAL_ERROR "focus_returns: SRC is not set")
endif()

# The sales page's dialogs move the focus between their own fields on the user's keys.
set(_sales_dialogs qty_dialog.cpp returns_panel.cpp sale_windows.cpp shift_dialogs.cpp
                   customer_search.cpp)

# TRUE when a call in `text` that starts at `opener` sets the focus and matches `also` (empty:
# anything).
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
    if(_piece MATCHES "${_sets_focus}")
      if(also STREQUAL "" OR _piece MATCHES "${also}")
        set(_hit TRUE)
        break()
      endif()
    endif()
  endwhile()
  set(${out} ${_hit} PARENT_SCOPE)
endfunction()

# setFocus called, named by a member pointer, or named for invokeMethod.
set(_sets_focus "setFocus([^A-Za-z0-9_]|$)")

# The calls that set the focus later or on an event, not on the user's own key or click:
# "<call>@<what the call must also hold, empty for anything>@<the fault>".
set(_ends "(destroyed|focusChanged|emptied|closed|finished|accepted|rejected)")
set(_ways
    "singleShot(@@from a timer"
    "connect(@::timeout[^A-Za-z0-9_]@from a timer"
    "_safe_after(@@from a queued call"
    "invokeMethod(@@from a queued call"
    "connect(@::${_ends}[^A-Za-z0-9_]@when a dialog ends or the focus moves")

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
  foreach(_way ${_ways})
    string(REPLACE "@" ";" _way "${_way}")
    list(GET _way 0 _opener)
    list(GET _way 1 _also)
    list(GET _way 2 _what)
    _focus_pieces("${_text}" "${_opener}" "${_also}" _hit)
    if(_hit)
      list(APPEND _faults "${_file}: sets the focus ${_what}")
    endif()
  endforeach()
  get_filename_component(_name "${_file}" NAME)
  if(_file MATCHES "^sales/[^/]+$" AND NOT _name IN_LIST _sales_dialogs
     AND _text MATCHES "${_sets_focus}")
    list(APPEND _faults "${_file}: sets the focus on the sales page itself")
  endif()
endforeach()

if(_faults)
  list(REMOVE_DUPLICATES _faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR
          "The focus is handed back without ui::return_focus (ui/focus_return.h):\n  ${_lines}")
endif()
message(STATUS "Every focus return goes through ui::return_focus")
