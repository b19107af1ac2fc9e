# Reads the pulls under SRC (cloud/pulls/) and fails when one looks a pulled record up by its
# values on its own: a look-up by customer or supplier, amount and date takes the first row alike,
# so another computer's twin of the same second would merge with a row here. Such a match goes
# through first_unclaimed, which lets each local row stand for one record of an answer; ids,
# uuids and names are looked up as they are. Run as: cmake -DSRC=<src folder> -P pull_identity.cmake

if(NOT SRC)
  message(FATAL_ERROR "pull_identity: SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# The records the service lists without merging two equal ones.
set(_tables "sales_transactions|customer_payments|supplier_transactions|expenses|wage_transactions|activity_log")

file(GLOB _files RELATIVE ${SRC} ${SRC}/cloud/pulls/*.cpp)
list(SORT _files)
if(NOT _files)
  message(FATAL_ERROR "pull_identity: no pulls under ${SRC}/cloud/pulls")
endif()
set(_faults)
foreach(_file ${_files})
  file(READ ${SRC}/${_file} _text)
  # One statement to a line, so that a query split over lines is read whole.
  string(REPLACE "\n" " " _text "${_text}")
  string(REPLACE ";" "\n" _text "${_text}")
  string(REGEX MATCHALL "(fetch_one|execute|each_row)\\([^\n]*FROM (${_tables}) [^\n]*WHERE[^\n]*(date|timestamp)"
         _hits "${_text}")
  foreach(_hit ${_hits})
    string(REGEX MATCH "FROM (${_tables})" _table "${_hit}")
    list(APPEND _faults "${_file}: matches ${CMAKE_MATCH_1} by values outside first_unclaimed")
  endforeach()
endforeach()

if(_faults)
  list(REMOVE_DUPLICATES _faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR "Pulled records matched by their values alone:\n  ${_lines}")
endif()
message(STATUS "Pulled records are matched one local row each in ${SRC}")
