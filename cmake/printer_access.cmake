# Reads the sources under ROOT (its src/, tests/ and bench/ folders) and fails when a file other
# than the printing layer's own names Qt's printer classes. The machine's printers are reached
# through platform::system_printers() alone, which tests replace by a computer without
# printers: any other QPrinter could print on the shop's printer from a test, and QPrinter falls
# back to the default printer for a name it does not know.
# Run as: cmake -DROOT=<project folder> -P printer_access.cmake

if(NOT ROOT)
  message(FATAL_ERROR "printer_access: ROOT is not set")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/source_names.cmake)

pos_names_outside(_faults ROOT ${ROOT} WHO "the printer files of src/platform"
  # Qt Print Support's classes that list, open, set up or preview a printer.
  NAMES QPrinter QPrinterInfo QPrintDialog QAbstractPrintDialog QPageSetupDialog QPrintEngine
        QPrintPreviewDialog QPrintPreviewWidget QtPrintSupport
  ALLOWED
    "src/platform/print_printers.cpp|the machine's printer list, behind system_printers()"
    "src/platform/printer_surface.h|the surface of one installed printer"
    "src/platform/printer_surface.cpp|the surface of one installed printer, refusing any other")

if(_faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR "Printers reached outside platform::system_printers():\n  ${_lines}")
endif()
message(STATUS "Printers reached only through platform::system_printers() in ${ROOT}")
