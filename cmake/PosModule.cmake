# Every module is two static libraries: its logic (stores, rules, documents; never Qt Widgets)
# from the folder's logic/ subfolder, and its widgets from the rest of the folder.

# pos_logic_module(<name> [DIR <subdir>] [DEPS ...]): the logic library, from <subdir>
# (default "logic"; "." for a folder that is logic as a whole). Configuring fails when it links
# Qt6::Widgets or a widget library, directly or through its dependencies.
function(pos_logic_module name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR logic)
  endif()
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h ${_dir}/*.qrc)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY POS_MODULES ${name})
  set_property(GLOBAL APPEND PROPERTY POS_LOGIC_MODULES ${name})
endfunction()

# pos_module(<name> [DEPS ...]): the widget library, from every source in the calling folder
# outside its logic/ subfolder.
function(pos_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(.+/)?logic/")
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY POS_MODULES ${name})
  set_property(GLOBAL APPEND PROPERTY POS_WIDGET_MODULES ${name})
endfunction()

# Collects into <out> every library <target> links, through the whole dependency graph.
function(_pos_collect_links target out)
  set(_seen ${${out}})
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    if(NOT TARGET ${_t})
      continue()
    endif()
    get_target_property(_aliased ${_t} ALIASED_TARGET)
    if(_aliased)
      set(_t ${_aliased})
    endif()
    set(_deps "")
    get_target_property(_type ${_t} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_l ${_t} LINK_LIBRARIES)
      if(_l)
        list(APPEND _deps ${_l})
      endif()
    endif()
    get_target_property(_il ${_t} INTERFACE_LINK_LIBRARIES)
    if(_il)
      list(APPEND _deps ${_il})
    endif()
    foreach(_d ${_deps})
      # Generator expressions such as $<LINK_ONLY:x> keep their target inside.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _d "${_d}")
      if(_d MATCHES "^\\$<" OR _d IN_LIST _seen)
        continue()
      endif()
      list(APPEND _seen ${_d})
      list(APPEND _todo ${_d})
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# Call once, after every module is declared.
function(pos_check_logic_modules)
  get_property(_logic GLOBAL PROPERTY POS_LOGIC_MODULES)
  get_property(_widgets GLOBAL PROPERTY POS_WIDGET_MODULES)
  foreach(m ${_logic})
    set(_links "")
    _pos_collect_links(${m} _links)
    foreach(l ${_links})
      if(l STREQUAL "Qt6::Widgets" OR l STREQUAL "Qt::Widgets" OR l IN_LIST _widgets)
        message(FATAL_ERROR "Logic library ${m} links ${l}: logic libraries never link widgets.")
      endif()
    endforeach()
  endforeach()
endfunction()

# pos_test(<name> [SOURCES ...] [EXCLUDE ...] [DEPS ...]): one widget-test executable (a
# QApplication exists) from the given sources of the calling folder, or else from every source in
# it outside its logic/ subfolder and the excluded ones.
function(pos_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;EXCLUDE" ${ARGN})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE _srcs)
  else()
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER _srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(.+/)?logic/")
    foreach(_excluded ${ARG_EXCLUDE})
      list(REMOVE_ITEM _srcs ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
    endforeach()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE pos_test_gui_main pos_test_support_widgets pos_test_support
                                        GTest::gtest GTest::gmock ${ARG_DEPS})
  # Test records are built with designated initializers that leave the rest at its defaults.
  target_compile_options(${name} PRIVATE -Wno-missing-field-initializers)
  # ctest runs many test processes at once; the OCR engine's OpenMP threads spin at their
  # barriers and, one team per process on every core, starve each other until a one-second read
  # takes half a minute: each test keeps to one thread.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION
               "OMP_THREAD_LIMIT=set:1")
endfunction()

# pos_logic_test(<name> [DIR <subdir>] [DEPS ...]): one logic-test executable (a
# QGuiApplication, no widgets) from <subdir> of the calling folder (default "logic"; "." for a
# folder of logic tests only).
function(pos_logic_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR logic)
  endif()
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h)
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE pos_test_core_main pos_test_support
                                        GTest::gtest GTest::gmock ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wno-missing-field-initializers)
  # One thread per test process, as for pos_test.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION
               "OMP_THREAD_LIMIT=set:1")
  set_property(GLOBAL APPEND PROPERTY POS_LOGIC_TESTS ${name})
endfunction()

# pos_bench(<name> <source> [DEPS ...])
function(pos_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE pos_test_support_widgets pos_test_support
                                        benchmark::benchmark ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wno-missing-field-initializers)
endfunction()

# pos_loadable_module(<name> <source> LIBS <libraries...>): a module the program loads on first
# use (platform/logic/loadable_module.h), built into the program folder. It links no library of
# ours, so loading it never brings a second copy of one.
function(pos_loadable_module name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${name} MODULE ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${POS_PROGRAM_DIR})
endfunction()
