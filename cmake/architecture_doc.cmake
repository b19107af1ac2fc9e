# Reads ROOT/docs/architecture.md and fails when it has fallen behind the code: a folder under
# ROOT/src that the document does not name (as "src/<folder>/"), a source file or folder it
# names that does not exist, or a source owning a thread that its section on threads leaves
# out. A name with a folder ("sales/checkout_flow.cpp", `core/db`) is looked for under ROOT/src,
# then ROOT; a bare file name ("sold_lines.h") anywhere under src/, tests/, bench/ or cmake/.
# Run as: cmake -DROOT=<project folder> -P architecture_doc.cmake

if(NOT ROOT)
  message(FATAL_ERROR "architecture_doc: ROOT is not set")
endif()
set(_doc ${ROOT}/docs/architecture.md)
if(NOT EXISTS ${_doc})
  message(FATAL_ERROR "architecture_doc: ${_doc} does not exist")
endif()
file(READ ${_doc} _text)

set(_faults)

# Every module folder, by its path.
file(GLOB _entries RELATIVE ${ROOT}/src ${ROOT}/src/*)
list(SORT _entries)
foreach(_entry ${_entries})
  if(IS_DIRECTORY ${ROOT}/src/${_entry})
    string(FIND "${_text}" "src/${_entry}/" _at)
    if(_at EQUAL -1)
      list(APPEND _faults "src/${_entry}/ is a folder the document does not describe")
    endif()
  endif()
endforeach()

# Every bare file name of the tree, for names given without their folder.
set(_bare)
foreach(_dir src tests bench cmake)
  if(IS_DIRECTORY ${ROOT}/${_dir})
    file(GLOB_RECURSE _found ${ROOT}/${_dir}/*.cpp ${ROOT}/${_dir}/*.h ${ROOT}/${_dir}/*.cmake)
    foreach(_path ${_found})
      get_filename_component(_name ${_path} NAME)
      list(APPEND _bare ${_name})
    endforeach()
  endif()
endforeach()

# A name exists as given under src/ or the project folder, as a file, a folder, or (for a name
# without an extension) a header or source of that name.
function(_doc_name_exists name out)
  set(_ok FALSE)
  foreach(_base ${ROOT}/src ${ROOT})
    foreach(_path ${_base}/${name} ${_base}/${name}.h ${_base}/${name}.cpp)
      if(EXISTS ${_path})
        set(_ok TRUE)
      endif()
    endforeach()
  endforeach()
  set(${out} ${_ok} PARENT_SCOPE)
endfunction()

# Source files named with their extension.
string(REGEX MATCHALL "[A-Za-z0-9_./-]*[A-Za-z0-9_]\\.(cpp|h|cmake)([^A-Za-z0-9_]|$)" _names
       "${_text}")
foreach(_name ${_names})
  string(REGEX REPLACE "[^A-Za-z0-9_]$" "" _name "${_name}")
  string(REGEX REPLACE "^[./]+" "" _name "${_name}")
  if(_name MATCHES "/")
    _doc_name_exists("${_name}" _ok)
  else()
    list(FIND _bare "${_name}" _at)
    if(_at EQUAL -1)
      set(_ok FALSE)
    else()
      set(_ok TRUE)
    endif()
  endif()
  if(NOT _ok)
    list(APPEND _faults "${_name} is named by the document but does not exist")
  endif()
endforeach()

# Folders and files named in backticks without an extension (`core/db`, `ui/background_job`).
string(REGEX MATCHALL "`[a-z0-9_]+(/[a-z0-9_]+)+/?`" _paths "${_text}")
foreach(_path ${_paths})
  string(REGEX REPLACE "^`|`$" "" _shown "${_path}")
  string(REGEX REPLACE "^src/" "" _path "${_shown}")
  string(REGEX REPLACE "/$" "" _path "${_path}")
  _doc_name_exists("${_path}" _ok)
  if(NOT _ok)
    list(APPEND _faults "${_shown} is named by the document but does not exist")
  endif()
endforeach()

# Every source that starts or owns a thread of its own is named in the section on threads, by
# its path under src/ without the extension (its header or its source).
string(FIND "${_text}" "## Threads" _threads_at)
set(_threads "")
if(_threads_at GREATER -1)
  string(SUBSTRING "${_text}" ${_threads_at} -1 _threads)
  string(SUBSTRING "${_threads}" 3 -1 _rest)
  string(FIND "${_rest}" "\n## " _end)
  if(_end GREATER -1)
    string(SUBSTRING "${_threads}" 0 ${_end} _threads)
  endif()
endif()
file(GLOB_RECURSE _sources RELATIVE ${ROOT}/src ${ROOT}/src/*.cpp ${ROOT}/src/*.h)
list(SORT _sources)
foreach(_source ${_sources})
  file(READ ${ROOT}/src/${_source} _code)
  if(_code MATCHES "std::j?thread[^_a-z]|QThread::create|QThread[ \t]+[a-z_]+_?;")
    string(REGEX REPLACE "\\.(h|cpp)$" "" _stem "${_source}")
    string(FIND "${_threads}" "${_stem}." _named)
    if(_named EQUAL -1)
      string(FIND "${_threads}" "`${_stem}`" _named)
    endif()
    if(_named EQUAL -1)
      list(APPEND _faults "${_source} owns a thread the section on threads does not name")
    endif()
  endif()
endforeach()

if(_faults)
  list(REMOVE_DUPLICATES _faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR "docs/architecture.md has fallen behind the code:\n  ${_lines}")
endif()
message(STATUS "docs/architecture.md names every folder of src/ and only files that exist")
