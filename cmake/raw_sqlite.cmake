# Reads the sources under SRC and fails when a file other than the database wrapper and the
# backup's plain handle reads a value or binds a parameter through SQLite's own interface. Those
# two check what SQLite hands back: a value it could not make for want of memory comes as no
# pointer, which read as it stands passes for an empty value, and a parameter it could not bind
# stays NULL. Run as: cmake -DSRC=<checkout>/src -P raw_sqlite.cmake

if(NOT SRC)
  message(FATAL_ERROR "raw_sqlite: SRC is not set")
endif()

set(_names "sqlite3_column_text" "sqlite3_column_blob" "sqlite3_column_name" "sqlite3_bind_")

# file|reason: the places that may name them.
set(_allowed
    "core/db.cpp|the wrapper every module reads and writes through"
    "core/database_backup.cpp|the plain handle on backups and copies, which are not the live file")

set(_faults)
file(GLOB_RECURSE _files RELATIVE ${SRC} ${SRC}/*.cpp ${SRC}/*.h)
list(SORT _files)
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
  file(READ ${SRC}/${_file} _text)
  foreach(_name ${_names})
    string(FIND "${_text}" "${_name}" _at)
    if(NOT _at EQUAL -1)
      list(APPEND _faults "${_file}: names ${_name}, which only core/db reads and binds with")
    endif()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR "SQLite read or bound outside the wrapper:\n  ${_lines}")
endif()
message(STATUS "SQLite values are read and bound through the wrapper in ${SRC}")
