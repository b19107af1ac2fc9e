# Reads the sources under ROOT (its src/, tests/ and bench/ folders) and fails when a file other
# than the printing layer's own names Qt's printer classes. The machine's printers are reached
# through platform::system_printers() alone, which tests replace by a computer without
# printers: any other QPrinter could print on the shop's printer from a test, and QPrinter falls
# back to the default printer for a name it does not know.
# Run as: cmake -DROOT=<project folder> -P printer_access.cmake

if(NOT ROOT)
  message(FATAL_ERROR "printer_access: ROOT is not set")
endif()

# file|reason: the files that may name them.
set(_allowed
    "src/platform/print_printers.cpp|the machine's printer list, behind system_printers()"
    "src/platform/printer_surface.h|the surface of one installed printer"
    "src/platform/printer_surface.cpp|the surface of one installed printer, refusing any other")

# The small trees that break the rule on purpose, for this check's own tests.
set(_skipped "tests/cmake/")

# Qt Print Support's classes that list, open, set up or preview a printer.
set(_names "(QPrinter|QPrinterInfo|QPrintDialog|QAbstractPrintDialog|QPageSetupDialog|QPrintEngine|QPrintPreviewDialog|QPrintPreviewWidget|QtPrintSupport)")
set(_before "(^|[^A-Za-z0-9_])")
set(_after "([^A-Za-z0-9_]|$)")

set(_faults)
set(_files)
foreach(_dir src tests bench)
  if(IS_DIRECTORY ${ROOT}/${_dir})
    file(GLOB_RECURSE _found RELATIVE ${ROOT} ${ROOT}/${_dir}/*.cpp ${ROOT}/${_dir}/*.h)
    list(FILTER _found EXCLUDE REGEX "^${_skipped}")
    list(APPEND _files ${_found})
  endif()
endforeach()
list(SORT _files)
foreach(_file ${_files})
  file(STRINGS ${ROOT}/${_file} _lines REGEX "${_before}${_names}${_after}")
  if(NOT _lines)
    continue()
  endif()
  set(_ok FALSE)
  foreach(_entry ${_allowed})
    string(REPLACE "|" ";" _entry "${_entry}")
    list(GET _entry 0 _allowed_file)
    if(_file STREQUAL _allowed_file)
      set(_ok TRUE)
    endif()
  endforeach()
  if(NOT _ok)
    list(GET _lines 0 _line)
    string(REGEX MATCH "${_before}${_names}${_after}" _hit "${_line}")
    string(REGEX REPLACE "^[^A-Za-z]*([A-Za-z]+).*$" "\\1" _hit "${_hit}")
    list(APPEND _faults "${_file}: names ${_hit}, which only the printer files of src/platform may name")
  endif()
endforeach()

if(_faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR "Printers reached outside platform::system_printers():\n  ${_lines}")
endif()
message(STATUS "Printers reached only through platform::system_printers() in ${ROOT}")
