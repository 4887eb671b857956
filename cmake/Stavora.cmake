# Test files are mostly assertion macros: optimising them took a third of the
# test build and bought nothing the sanitizers need. The code under test is
# built at the configuration's level in the library.
function(stavora_test_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  # Test code under the sanitizers: the null, alignment and vptr checks on
  # every access were a third of a test unit's compile time (most of CI),
  # and AddressSanitizer reports null dereferences anyway. The libraries
  # keep every check.
  if(STAVORA_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=vptr,alignment,null)
  endif()
endfunction()

# A subsystem's test files are compiled in batches of several files per
# translation unit: parsing the shared kernel and gtest headers once per batch
# instead of once per file is most of a cold test build. Each test file keeps
# its names in its own namespace (<stem>Test), so batched files do not clash.
# The batches follow the sorted glob, so they stay the same from run to run
# and ccache still hits.
# 32 files a batch took about a tenth less CPU than 16 for the libraries and a
# fifth less for the tests.
set(STAVORA_UNITY_BATCH_SIZE 32 CACHE STRING "Files per unity batch of the core's libraries")
set(STAVORA_UNITY_TEST_BATCH_SIZE 32 CACHE STRING "Files per unity batch of the test executables")
function(stavora_test_batches target)
  if(STAVORA_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${STAVORA_UNITY_TEST_BATCH_SIZE})
    # A batched file is an included one to g++, which then warns that tests
    # derive from fixtures of an anonymous namespace, as it would in a header.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# stavora_layer_files(<out> <folder> <pattern> <tests> <other layer folders>)
#   The files of a layer matching <pattern>: in the folder and its rooms
#   (sub-folders that are not layers of their own), in tests/ folders when
#   <tests> is ON, outside them when OFF. A sub-folder of <folder> that is
#   itself a layer (a longer folder of the table) is left to that layer.
function(stavora_layer_files out folder pattern tests others)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/${pattern})
  set(_keep "")
  foreach(_f ${_all})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_f})
    set(_skip OFF)
    foreach(_o ${others})
      string(FIND "${_rel}" "${_o}/" _at)
      if(_at EQUAL 0 AND NOT _o STREQUAL folder)
        string(LENGTH "${_o}" _lo)
        string(LENGTH "${folder}" _lf)
        if(_lo GREATER _lf)
          set(_skip ON)
        endif()
      endif()
    endforeach()
    string(FIND "${_rel}" "/tests/" _in_tests)
    if(tests AND _in_tests EQUAL -1)
      set(_skip ON)
    elseif(NOT tests AND NOT _in_tests EQUAL -1)
      set(_skip ON)
    endif()
    if(NOT _skip)
      list(APPEND _keep ${_f})
    endif()
  endforeach()
  list(SORT _keep)
  set(${out} ${_keep} PARENT_SCOPE)
endfunction()

# stavora_layer_tests(<name> <folder> <layer folders>)
#   Builds the *_test.cpp files of <folder>/tests/ and of its rooms' tests/
#   into the test executable <name>_tests, registered with ctest. Tests may
#   use any layer (fixtures of higher ones), so they link the whole core.
function(stavora_layer_tests name folder others)
  stavora_layer_files(_tests ${folder} "*.cpp" ON "${others}")
  # Files of tests/ not named *_test.cpp hold shared checks, compiled once
  # into stavora_test_support.
  set(_support ${_tests})
  list(FILTER _support EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER _tests INCLUDE REGEX "_test\\.cpp$")
  if(_support)
    target_sources(stavora_test_support PRIVATE ${_support})
  endif()
  if(_tests)
    add_executable(${name}_tests ${_tests})
    target_link_libraries(${name}_tests PRIVATE stavora_test_support stavora_test_core GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/${folder}/tests)
    stavora_test_options(${name}_tests)
    stavora_test_batches(${name}_tests)
    # One ctest entry per subsystem: a process per single test would spend
    # most of the run starting sanitized processes.
    add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
    # Tests make their temporary folders under it, so it must exist first.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test_tmp)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "STAVORA_TEST_TMP=${CMAKE_BINARY_DIR}/test_tmp")
    # Developer builds may also get one executable per test file
    # (<name>_<file stem>), so that work on one area need not wait for another.
    if(STAVORA_DEV_TESTS)
      foreach(_t ${_tests})
        get_filename_component(_stem ${_t} NAME_WE)
        add_executable(${name}_${_stem} EXCLUDE_FROM_ALL ${_t})
        target_link_libraries(${name}_${_stem} PRIVATE stavora_test_support stavora_test_core GTest::gtest GTest::gtest_main GTest::gmock)
        target_include_directories(${name}_${_stem} PRIVATE ${CMAKE_SOURCE_DIR}/${folder}/tests)
        stavora_test_options(${name}_${_stem})
      endforeach()
    endif()
  endif()
endfunction()

# stavora_layers(<table>)
#   One static library stavora_<name> per row of the layer table (but the
#   platform headers, the module descriptor and the headless host, which have
#   targets of their own), from the .cpp files of <folder> and its rooms, linking the library of the row
#   before it; stavora_core links the last. Plug-in code is compiled hidden.
#   Without sanitizers each layer also gets stavora_<name>_link, a shared
#   object of the whole library and the layers below it that must link with
#   nothing undefined: a layer never needs a higher one (target layer_links).
# The sanitized test build links the layers' tests to one shared library of
# the whole core (stavora_test_core, made in the root CMakeLists.txt) rather
# than each to its own static copy: a sixth of that build's time was links,
# and its test programs took about 9 GB.
option(STAVORA_SHARED_TESTS "Link the tests to one shared library of the core" OFF)
option(STAVORA_LAYER_LINK_CHECK "Link every layer on its own (no undefined symbols)" ON)
function(stavora_layers table)
  file(STRINGS ${table} _rows REGEX "^[a-z]")
  set(_below "")
  set(_checks "")
  set(_folders "")
  foreach(_row ${_rows})
    string(REGEX REPLACE "[ \t]+" ";" _cols "${_row}")
    list(GET _cols 1 _folder)
    list(APPEND _folders ${_folder})
  endforeach()
  foreach(_row ${_rows})
    string(REGEX REPLACE "[ \t]+" ";" _cols "${_row}")
    list(GET _cols 0 _name)
    list(GET _cols 1 _folder)
    # The platform headers, the module, the headless host, the old modules
    # and the viewer's programs (plugins/, vr/: their own CMake) are no layer
    # libraries.
    if(_name STREQUAL "platform" OR _name STREQUAL "module" OR _name STREQUAL "headless"
       OR _folder MATCHES "^(vr|plugins)/")
      continue()
    endif()
    stavora_layer_files(_src ${_folder} "*.cpp" OFF "${_folders}")
    stavora_layer_files(_hdr ${_folder} "*.h" OFF "${_folders}")
    set(_lib stavora_${_name})
    add_library(${_lib} STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp ${_src} ${_hdr})
    target_include_directories(${_lib} PUBLIC ${CMAKE_SOURCE_DIR})
    if(_below)
      target_link_libraries(${_lib} PUBLIC ${_below})
    else()
      target_link_libraries(${_lib} PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
    endif()
    if(STAVORA_SHARED_TESTS)
      # Exported, so that the tests can link the one shared core.
      set_target_properties(${_lib} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
    else()
      set_target_properties(${_lib} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    endif()
    set_property(GLOBAL APPEND PROPERTY STAVORA_LAYER_LIBS ${_lib})
    # Most of a library file's time is the kernel headers it parses, so the
    # sources build in batches too. File-local helpers must therefore have
    # names of their own (two files of one batch share one anonymous
    # namespace).
    if(STAVORA_UNITY_CORE)
      set_target_properties(${_lib} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
        UNITY_BUILD_BATCH_SIZE ${STAVORA_UNITY_BATCH_SIZE})
      target_compile_options(${_lib} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
    if(STAVORA_LAYER_LINK_CHECK AND NOT STAVORA_SANITIZE)
      add_library(${_lib}_link SHARED EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
      target_link_libraries(${_lib}_link PRIVATE -Wl,--whole-archive ${_lib} -Wl,--no-whole-archive ${_below})
      target_link_options(${_lib}_link PRIVATE -Wl,--no-undefined)
      list(APPEND _checks ${_lib}_link)
    endif()
    stavora_layer_tests(${_name} ${_folder} "${_folders}")
    set(_below ${_lib})
  endforeach()
  add_library(stavora_core INTERFACE)
  target_link_libraries(stavora_core INTERFACE ${_below})
  add_custom_target(layer_links DEPENDS ${_checks})
endfunction()
