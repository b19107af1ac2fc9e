# Reads the logic files under SRC (every source outside the widget files) and fails on an Arabic
# text that reaches a screen as it stands: a string literal holding Arabic letters, or a constant
# k<Name> of the same module that holds one, in a statement that throws, writes the sync log,
# emits a signal, draws on a document, puts it in a result's message field or returns it in a
# result record. A screen shows texts from the text tables, in the interface language; the Arabic
# a logic file keeps is stored, sent, matched or printed on the console, and reaches a screen only
# through a key or a translation at the widget or document edge.
# Run as: cmake -DSRC=<src folder> -P logic_texts.cmake
#
# Comments are not read. A statement ends at a ";" outside literals.

if(NOT SRC)
  message(FATAL_ERROR "logic_texts: SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# file|text|reason: Arabic texts a logic file keeps in such a statement. The text is the literal's
# whole content or the constant's name.
set(_allowed
    # Values the database stores as they are, whatever the interface language.
    "customers/logic/customer_labels.cpp|kAlive|the stored debt states; the customers page shows them through crm_debt_alive and crm_debt_dead"
    "customers/logic/customer_labels.cpp|kDead|the stored debt states; the customers page shows them through crm_debt_alive and crm_debt_dead"
    "sales/logic/cart.cpp|kPieceUnit|the stored unit of a line sold by the piece")

include(${CMAKE_CURRENT_LIST_DIR}/arabic_literals.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/widget_files.cmake)

set(_word_start "(^|[^A-Za-z0-9_])")
set(_word_end "([^A-Za-z0-9_]|$)")
set(_gap "[ \t\n]*")
# The ways a statement (its code with every literal emptied) hands a text to a screen.
set(_forms
    "${_word_start}throw${_word_end}|throws"
    "add_log${_gap}\\(|writes to the sync log, which the cloud page and the sync bar show,"
    "${_word_start}emit[ \t\n]|emits to a window"
    "(drawText|draw_text|draw_line)${_gap}\\(|draws on a document"
    "${_word_start}(message|error|error_detail|error_text|detail|warning|reason|notice|hint|title|status_text)${_gap}(=[^=]|\\{)|puts in a result's message"
    "${_word_start}return${_gap}\\{|returns in a result record")

# <out>: the statements of a protected text, each a list item, without its "//" comments.
function(_statements text out)
  string(REGEX MATCHALL "[^\n]*\n|[^\n]+$" _lines "${text}")
  set(_code_text "")
  foreach(_line ${_lines})
    string(REGEX MATCH "${_code}" _kept "${_line}")
    string(APPEND _code_text "${_kept}\n")
  endforeach()
  string(REGEX MATCHALL "${_string}|${_char}|[^\"'${_semi}]+|'|${_semi}" _tokens "${_code_text}")
  set(_out "")
  set(_statement "")
  foreach(_token ${_tokens})
    if(_token STREQUAL "${_semi}")
      list(APPEND _out "${_statement}")
      set(_statement "")
    else()
      string(APPEND _statement "${_token}")
    endif()
  endforeach()
  list(APPEND _out "${_statement}")
  set(${out} "${_out}" PARENT_SCOPE)
endfunction()

# <out>: the Arabic literals of a statement, their content only.
function(_arabic_literals statement out)
  set(_found "")
  string(REGEX MATCHALL "${_string}" _literals "${statement}")
  foreach(_literal ${_literals})
    if(_literal MATCHES "${_arabic}")
      string(REGEX REPLACE "^\"(.*)\"$" "\\1" _inner "${_literal}")
      list(APPEND _found "${_inner}")
    endif()
  endforeach()
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

pos_sources(${SRC} FALSE _logic_files)

# First the constants that hold Arabic, each with its module (the first folder of its file).
set(_constants "")
foreach(_file ${_logic_files})
  file(READ ${SRC}/${_file} _text)
  if(NOT _text MATCHES "${_arabic}")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" _module "${_file}")
  _protect("${_text}" _text)
  _statements("${_text}" _list)
  foreach(_statement ${_list})
    _arabic_literals("${_statement}" _found)
    if(_found AND _statement MATCHES "${_word_start}(k[A-Z][A-Za-z0-9_]*)${_gap}=[^=]")
      list(APPEND _constants "${_module}|${CMAKE_MATCH_2}")
    endif()
  endforeach()
endforeach()

set(_faults "")
foreach(_file ${_logic_files})
  string(REGEX MATCH "^[^/]+" _module "${_file}")
  file(READ ${SRC}/${_file} _text)
  set(_names "")
  foreach(_entry ${_constants})
    if(NOT _entry MATCHES "^${_module}\\|(.+)$")
      continue()
    endif()
    set(_name "${CMAKE_MATCH_1}")
    if(_text MATCHES "${_word_start}${_name}${_word_end}")
      list(APPEND _names "${_name}")
    endif()
  endforeach()
  if(NOT _names AND NOT _text MATCHES "${_arabic}")
    continue()
  endif()
  _protect("${_text}" _text)
  _statements("${_text}" _list)
  foreach(_statement ${_list})
    _arabic_literals("${_statement}" _shown)
    string(REGEX REPLACE "${_string}" "\"\"" _code_only "${_statement}")
    foreach(_name ${_names})
      if(_code_only MATCHES "${_word_start}${_name}${_word_end}"
         AND NOT _code_only MATCHES "${_word_start}${_name}${_gap}=[^=]")
        list(APPEND _shown "${_name}")
      endif()
    endforeach()
    if(NOT _shown)
      continue()
    endif()
    set(_why "")
    foreach(_form ${_forms})
      string(FIND "${_form}" "|" _bar REVERSE)
      string(SUBSTRING "${_form}" 0 ${_bar} _pattern)
      math(EXPR _from "${_bar} + 1")
      string(SUBSTRING "${_form}" ${_from} -1 _words)
      if(_code_only MATCHES "${_pattern}")
        set(_why "${_words}")
        break()
      endif()
    endforeach()
    if(NOT _why)
      continue()
    endif()
    foreach(_what ${_shown})
      _report(_faults _allowed "${_file}" "${_what}" "${_why} " " as it stands, in every language")
    endforeach()
  endforeach()
endforeach()

if(_faults)
  message(FATAL_ERROR "Arabic texts from logic that a screen would show:${_faults}")
endif()
message(STATUS "Logic texts reach the screen through the text tables in ${SRC}")
