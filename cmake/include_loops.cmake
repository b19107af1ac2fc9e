# Reads the sources of ROOT/src/cloud and fails where one includes a file that includes it back,
# directly or through a chain of others. A header and its source are one: a source that includes
# what includes its header leans on it as much as the header would. Only the cloud's own files
# ("cloud/...") count; what they include from elsewhere cannot include them back.
# It fails too where a pull (a file of cloud/pulls/) includes a push (cloud/push*,
# cloud/service_answer) or a push includes a pull: what both need sits below both.
# Run as: cmake -DROOT=<project folder> -P include_loops.cmake

cmake_policy(VERSION 3.20)

if(NOT ROOT)
  message(FATAL_ERROR "include_loops: ROOT is not set")
endif()

set(_src ${ROOT}/src)
file(GLOB_RECURSE _files RELATIVE ${_src} ${_src}/cloud/*.h ${_src}/cloud/*.cpp)
list(SORT _files)

# A push's file and a pull's, by name.
set(_push "^cloud/(push[^/]*|service_answer)\\.(h|cpp)$")
set(_pull "^cloud/pulls/")

# Each file's name without its extension is its node; its includes of cloud files, the arrows.
set(_nodes)
set(_crossings)
foreach(_file ${_files})
  string(REGEX REPLACE "\\.(h|cpp)$" "" _node "${_file}")
  list(APPEND _nodes ${_node})
  file(STRINGS ${_src}/${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"cloud/")
  foreach(_line ${_includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" _target "${_line}")
    if((_file MATCHES "${_pull}" AND _target MATCHES "${_push}") OR
       (_file MATCHES "${_push}" AND _target MATCHES "${_pull}"))
      list(APPEND _crossings "${_file} includes ${_target}")
    endif()
    string(REGEX REPLACE "\\.(h|cpp)$" "" _target "${_target}")
    if(NOT _target STREQUAL _node)
      list(APPEND _to_${_node} ${_target})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _nodes)

# From each node, the nodes it reaches, each with the one it was reached from; a loop is the way
# back to the node itself. Each loop is told once, by its members.
set(_loops)
set(_told)
foreach(_start ${_nodes})
  set(_seen)
  set(_queue ${_to_${_start}})
  foreach(_next ${_queue})
    set(_from_${_next} ${_start})
  endforeach()
  list(APPEND _seen ${_queue})
  set(_back FALSE)
  while(_queue AND NOT _back)
    list(POP_FRONT _queue _at)
    if(_at STREQUAL _start)
      set(_back TRUE)
      break()
    endif()
    foreach(_next ${_to_${_at}})
      if(NOT _next IN_LIST _seen)
        list(APPEND _seen ${_next})
        set(_from_${_next} ${_at})
        list(APPEND _queue ${_next})
      endif()
    endforeach()
  endwhile()
  if(_back)
    set(_way ${_start})
    set(_at ${_from_${_start}})
    while(NOT _at STREQUAL _start)
      list(PREPEND _way ${_at})
      set(_at ${_from_${_at}})
    endwhile()
    list(PREPEND _way ${_start})
    set(_members ${_way})
    list(REMOVE_DUPLICATES _members)
    list(SORT _members)
    string(JOIN "," _key ${_members})
    if(NOT _key IN_LIST _told)
      list(APPEND _told ${_key})
      string(JOIN " -> " _text ${_way})
      list(APPEND _loops "${_text}")
    endif()
  endif()
  foreach(_node ${_seen})
    unset(_from_${_node})
  endforeach()
  unset(_from_${_start})
endforeach()

# Both kinds of fault are told together.
set(_text "")
if(_loops)
  list(JOIN _loops "\n  " _lines)
  string(APPEND _text "An include loop in src/cloud (a file that includes one including it back; "
         "a header and its source are one):\n  ${_lines}")
endif()
if(_crossings)
  list(JOIN _crossings "\n  " _lines)
  if(_text)
    string(APPEND _text "\n")
  endif()
  string(APPEND _text "A pull that includes a push or a push that includes a pull in src/cloud "
         "(what both need sits below both, as cloud/answer_reading.h and cloud/kept_changes.h "
         "do):\n  ${_lines}")
endif()
if(_text)
  message(FATAL_ERROR "${_text}")
endif()
message(STATUS "No include loop in ${ROOT}/src/cloud, and no include between its pulls and its "
               "pushes")
