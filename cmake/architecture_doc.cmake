# Reads ROOT/docs/architecture.md and fails when it has fallen behind the code: a folder under
# ROOT/src that the document does not name (as "src/<folder>/"), a source file or folder it
# names that does not exist, a type or function it names beside a file ("`LatestLoad`
# (`ui/latest_load.h`)") that the file does not declare, a source owning a thread or using the
# shared pool that its section on threads leaves out, a check script of ROOT/cmake (one that
# ends in a message of its own) that its section on source checks does not name (as
# "cmake/<script>"), or a rule of
# ROOT/cmake/one_rule.cmake whose one place its line on OneRule does not name in backticks, or
# an order of calls it gives ("as `f` in `file.cpp` calls them: `a`, `b`") that f no longer
# keeps. A name with a folder ("sales/checkout_flow.cpp", `core/db`) is looked for under ROOT/src,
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

# <out>: the part of `text` from the first `from` up to the next `until` after it, or to the end;
# empty when `text` has no `from`.
function(_doc_part text from until out)
  set(_part "")
  string(FIND "${text}" "${from}" _at)
  if(_at GREATER -1)
    string(SUBSTRING "${text}" ${_at} -1 _part)
    string(LENGTH "${from}" _skip)
    string(SUBSTRING "${_part}" ${_skip} -1 _rest)
    string(FIND "${_rest}" "${until}" _end)
    if(_end GREATER -1)
      math(EXPR _end "${_end} + ${_skip}")
      string(SUBSTRING "${_part}" 0 ${_end} _part)
    endif()
  endif()
  set(${out} "${_part}" PARENT_SCOPE)
endfunction()

# Every source that starts or owns a thread of its own is named in the section on threads, by
# its path under src/ without the extension (its header or its source).
_doc_part("${_text}" "\n## Threads" "\n## " _threads)
file(GLOB_RECURSE _sources RELATIVE ${ROOT}/src ${ROOT}/src/*.cpp ${ROOT}/src/*.h)
list(SORT _sources)
foreach(_source ${_sources})
  file(READ ${ROOT}/src/${_source} _code)
  if(_code MATCHES "std::j?thread[^_a-z]|QThread::create|QThread[ \t]+[a-z_]+_?;|QThreadPool::globalInstance\\(\\)->start|QThreadPool[ \t]+[a-z_]+_?;|QtConcurrent::")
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

# The section on source checks, up to the next section.
_doc_part("${_text}" "\n## Source checks" "\n## " _checks)

# Every check script: a script of cmake/ that ends in its own message, not a helper it includes.
file(GLOB _scripts RELATIVE ${ROOT}/cmake ${ROOT}/cmake/*.cmake)
list(SORT _scripts)
foreach(_script ${_scripts})
  file(STRINGS ${ROOT}/cmake/${_script} _status REGEX "^message\\(STATUS")
  if(_status)
    string(FIND "${_checks}" "`cmake/${_script}`" _named)
    if(_named EQUAL -1)
      list(APPEND _faults "cmake/${_script} is a source check the section on source checks does not name")
    endif()
  endif()
endforeach()

# Every rule of the one-rule check, by its one place (a rule's first field, on a line of its own
# that starts with four spaces and a quote), named in backticks in the OneRule item.
if(EXISTS ${ROOT}/cmake/one_rule.cmake)
  _doc_part("${_checks}" "\n- `OneRule." "\n- " _item)
  file(READ ${ROOT}/cmake/one_rule.cmake _rules_text)
  string(REGEX MATCHALL "\n    \"[A-Za-z0-9_:]+\\|" _places "${_rules_text}")
  foreach(_place ${_places})
    string(REGEX REPLACE "^\n    \"|\\|$" "" _place "${_place}")
    string(FIND "${_item}" "`${_place}`" _named)
    if(_named EQUAL -1)
      list(APPEND _faults "the OneRule rule of ${_place} is missing from the section on source checks")
    endif()
  endforeach()
endif()

string(REGEX REPLACE "\n[ \t]*" " " _flat "${_text}")

# Every name given beside its file ("`LatestLoad` (`ui/latest_load.h`)") is declared there: a
# type (a name that starts with a capital) as a class, struct, union or enum with its body, or by
# using or typedef, and in a source also by the definitions of its members; a function by a
# declaration or definition. A forward declaration declares nothing, and comments are not read.
string(REGEX MATCHALL "`[A-Za-z_][A-Za-z0-9_:]*` \\(`[A-Za-z0-9_./-]+\\.(h|cpp)`" _named_beside
       "${_flat}")
foreach(_pair ${_named_beside})
  string(REGEX REPLACE "^`([^`]+)`.*" "\\1" _name "${_pair}")
  string(REGEX REPLACE "^.*\\(`([^`]+)`$" "\\1" _file "${_pair}")
  string(REGEX REPLACE "^.*::" "" _short "${_name}")
  string(REGEX REPLACE "^src/" "" _where "${_file}")
  set(_path "")
  if(_where MATCHES "/")
    foreach(_base ${ROOT}/src ${ROOT})
      if(NOT _path AND EXISTS ${_base}/${_where})
        set(_path ${_base}/${_where})
      endif()
    endforeach()
  else()
    foreach(_dir src tests bench cmake)
      if(NOT _path AND IS_DIRECTORY ${ROOT}/${_dir})
        file(GLOB_RECURSE _found ${ROOT}/${_dir}/${_where})
        if(_found)
          list(GET _found 0 _path)
        endif()
      endif()
    endforeach()
  endif()
  if(NOT _path)
    continue()  # told above as a file that does not exist
  endif()
  file(READ ${_path} _code)
  string(REGEX REPLACE "(^|[ \t\n])//[^\n]*" "\\1" _code "${_code}")
  set(_space "[ \t\n]")
  if(_short MATCHES "^[A-Z]")
    set(_declares
        "(class|struct|union|enum)${_space}+([A-Za-z_][A-Za-z0-9_]*${_space}+)?${_short}(${_space}+final)?${_space}*[:{]|using${_space}+${_short}${_space}*=|typedef[^;]*[^A-Za-z0-9_]${_short}${_space}*[;]")
    if(_file MATCHES "\\.cpp$")
      string(APPEND _declares "|[^A-Za-z0-9_]${_short}::")
    endif()
    set(_what "type")
  else()
    set(_declares "[A-Za-z0-9_>&*]${_space}+([A-Za-z0-9_]+::)*${_short}${_space}*\\(")
    set(_what "function")
  endif()
  if(NOT _code MATCHES "${_declares}")
    list(APPEND _faults "${_file} declares no ${_what} ${_name}, which the document names beside it")
  endif()
endforeach()

# Every order the document gives as "as `f` in `file.cpp` calls them: `a`, `b`, ..." is the order
# of the first calls of those names in the body of f there.
string(REGEX MATCHALL "as `[A-Za-z0-9_:]+` in `[A-Za-z0-9_/]+\\.cpp` calls them: `[A-Za-z0-9_:]+`(, `[A-Za-z0-9_:]+`)+"
       _orders "${_flat}")
foreach(_order ${_orders})
  string(REGEX REPLACE "^as `([A-Za-z0-9_:]+)`.*" "\\1" _function "${_order}")
  string(REGEX REPLACE "^as `[^`]+` in `([^`]+)`.*" "\\1" _file "${_order}")
  string(REGEX REPLACE "^.* calls them: " "" _calls "${_order}")
  string(REGEX REPLACE "^.*::" "" _function "${_function}")
  string(REGEX MATCHALL "[A-Za-z0-9_:]+" _calls "${_calls}")
  set(_path ${ROOT}/src/${_file})
  if(NOT EXISTS ${_path})
    continue()  # told above as a file that does not exist
  endif()
  file(READ ${_path} _code)
  string(REGEX MATCH "\n[^\n;{}]*[ :]${_function}\\([^;{}]*\\)[^;{}]*\\{" _head "${_code}")
  if(NOT _head)
    list(APPEND _faults "${_file} defines no ${_function}, whose calls the document orders")
    continue()
  endif()
  string(FIND "${_code}" "${_head}" _at)
  string(SUBSTRING "${_code}" ${_at} -1 _body)
  string(FIND "${_body}" "\n}" _end)
  if(_end GREATER -1)
    string(SUBSTRING "${_body}" 0 ${_end} _body)
  endif()
  set(_last -1)
  set(_previous "")
  foreach(_call ${_calls})
    string(REGEX REPLACE "^.*::" "" _bare_call "${_call}")
    string(FIND "${_body}" "${_bare_call}(" _call_at)
    if(_call_at EQUAL -1)
      list(APPEND _faults "${_function} in ${_file} does not call ${_call}, which the document orders")
    elseif(NOT _call_at GREATER _last)
      list(APPEND _faults "${_function} in ${_file} calls ${_call} before ${_previous}, not after it as the document says")
    endif()
    if(_call_at GREATER _last)
      set(_last ${_call_at})
    endif()
    set(_previous ${_call})
  endforeach()
endforeach()

if(_faults)
  list(REMOVE_DUPLICATES _faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR "docs/architecture.md has fallen behind the code:\n  ${_lines}")
endif()
message(STATUS "docs/architecture.md names every folder of src/ and only files that exist")
