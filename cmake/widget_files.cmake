# Which sources under a folder are widget files, for the source checks: the files of a folder
# whose CMakeLists.txt declares a pos_module or links Qt6::Widgets, outside its logic/ folders.

# <out>: the folders (relative to <src>, each ending in "/") that build widgets.
function(pos_widget_folders src out)
  set(_dirs)
  file(GLOB_RECURSE _lists RELATIVE ${src} ${src}/*/CMakeLists.txt)
  foreach(_list ${_lists})
    file(READ ${src}/${_list} _text)
    if(_text MATCHES "pos_module\\(" OR _text MATCHES "Qt6::Widgets")
      get_filename_component(_dir ${_list} DIRECTORY)
      list(APPEND _dirs "${_dir}/")
    endif()
  endforeach()
  set(${out} ${_dirs} PARENT_SCOPE)
endfunction()

# <out>: TRUE when <file> (relative to the same folder) is a widget file of <folders>.
function(pos_is_widget_file file folders out)
  set(_widget FALSE)
  if(NOT file MATCHES "(^|/)logic/")
    foreach(_dir ${folders})
      string(FIND "${file}" "${_dir}" _at)
      if(_at EQUAL 0)
        set(_widget TRUE)
      endif()
    endforeach()
  endif()
  set(${out} ${_widget} PARENT_SCOPE)
endfunction()

# <out>: the sources (.cpp and .h) under <src>, relative to it and sorted, that are widget files
# when <widgets> is TRUE, or the others when it is FALSE.
function(pos_sources src widgets out)
  pos_widget_folders(${src} _dirs)
  file(GLOB_RECURSE _files RELATIVE ${src} ${src}/*.cpp ${src}/*.h)
  list(SORT _files)
  set(_kept "")
  foreach(_file ${_files})
    pos_is_widget_file("${_file}" "${_dirs}" _widget)
    if((_widget AND widgets) OR (NOT _widget AND NOT widgets))
      list(APPEND _kept "${_file}")
    endif()
  endforeach()
  set(${out} "${_kept}" PARENT_SCOPE)
endfunction()
