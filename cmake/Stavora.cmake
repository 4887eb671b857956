# Test files are mostly assertion macros: optimising them took a third of the
# test build and bought nothing the sanitizers need. The code under test is
# built at the configuration's level in the library.
function(stavora_test_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
endfunction()

# A subsystem's test files are compiled in batches of several files per
# translation unit: parsing the shared kernel and gtest headers once per batch
# instead of once per file is most of a cold test build. Each test file keeps
# its names in its own namespace (<stem>Test), so batched files do not clash.
# The batches follow the sorted glob, so they stay the same from run to run
# and ccache still hits.
set(STAVORA_UNITY_BATCH_SIZE 16 CACHE STRING "Files per unity batch (test executables and the core)")
function(stavora_test_batches target)
  if(STAVORA_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${STAVORA_UNITY_BATCH_SIZE})
    # A batched file is an included one to g++, which then warns that tests
    # derive from fixtures of an anonymous namespace, as it would in a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# stavora_subsystem(<name> <folder>)
#   Adds <folder>/*.cpp to stavora_core and builds <folder>/tests/*.cpp into
#   the test executable <name>_tests, registered with ctest.
function(stavora_subsystem name folder)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  if(_src OR _hdr)
    target_sources(stavora_core PRIVATE ${_src} ${_hdr})
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/*.cpp)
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
    target_link_libraries(${name}_tests PRIVATE stavora_test_support stavora_core GTest::gtest GTest::gtest_main GTest::gmock)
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
        target_link_libraries(${name}_${_stem} PRIVATE stavora_test_support stavora_core GTest::gtest GTest::gtest_main GTest::gmock)
        target_include_directories(${name}_${_stem} PRIVATE ${CMAKE_SOURCE_DIR}/${folder}/tests)
        stavora_test_options(${name}_${_stem})
      endforeach()
    endif()
  endif()
endfunction()

# A static library needs at least one source; the core has templates mostly.
function(stavora_finish_core)
  get_target_property(_s stavora_core SOURCES)
  if(NOT _s)
    target_sources(stavora_core PRIVATE ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
endfunction()
