# What the checks on Arabic texts share: reading a source's string literals with CMake's regular
# expressions, and their allow-lists of "file|text|reason" entries.

# Bytes that CMake lists would take apart stand in for themselves while a source is read.
string(ASCII 1 _semi)
string(ASCII 2 _open)
string(ASCII 3 _close)
string(ASCII 4 _slash)
# Arabic letters are two UTF-8 bytes, the first D8 to DB (U+0600 to U+06FF).
string(ASCII 216 _d8)
string(ASCII 219 _db)
string(ASCII 128 _x80)
string(ASCII 191 _xbf)
set(_arabic "[${_d8}-${_db}][${_x80}-${_xbf}]")
set(_string "\"([^\"${_slash}]|${_slash}.)*\"")
set(_char "'([^'${_slash}\n]|${_slash}.)'")
# A line's code before a "//" comment.
set(_code "^([^\"'/]|${_string}|${_char}|'|/[^/*])+")

# <out>: a source's text with the bytes above standing in, and its /* */ comments left out.
function(_protect text out)
  string(REPLACE ";" "${_semi}" text "${text}")
  string(REPLACE "[" "${_open}" text "${text}")
  string(REPLACE "]" "${_close}" text "${text}")
  string(REPLACE "\\" "${_slash}" text "${text}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(_restore text out)
  string(REPLACE "${_semi}" ";" text "${text}")
  string(REPLACE "${_open}" "[" text "${text}")
  string(REPLACE "${_close}" "]" text "${text}")
  string(REPLACE "${_slash}" "\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# <out>: TRUE when an entry of the list named <allowed> lets <file> keep <text>.
function(_is_allowed allowed file text out)
  set(_ok FALSE)
  foreach(_entry ${${allowed}})
    string(FIND "${_entry}" "|" _bar)
    string(FIND "${_entry}" "|" _last REVERSE)
    string(SUBSTRING "${_entry}" 0 ${_bar} _allowed_file)
    math(EXPR _from "${_bar} + 1")
    math(EXPR _length "${_last} - ${_from}")
    string(SUBSTRING "${_entry}" ${_from} ${_length} _allowed_text)
    if(_allowed_file STREQUAL file AND _allowed_text STREQUAL text)
      set(_ok TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${_ok} PARENT_SCOPE)
endfunction()

# Adds "<file>: <before>"<text>"<after>" to the faults in the variable named <faults>, once, unless
# an entry of the list named <allowed> lets <file> keep <text> (read back from its stand-ins).
function(_report faults allowed file text before after)
  _restore("${text}" text)
  _is_allowed(${allowed} "${file}" "${text}" _ok)
  set(_fault "\n  ${file}: ${before}\"${text}\"${after}")
  string(FIND "${${faults}}" "${_fault}" _seen)
  if(NOT _ok AND _seen EQUAL -1)
    set(${faults} "${${faults}}${_fault}" PARENT_SCOPE)
  endif()
endfunction()
