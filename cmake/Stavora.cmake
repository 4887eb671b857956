# Test files are mostly assertion macros: optimising them took a third of the
# test build and bought nothing the sanitizers need. The code under test is
# built at the configuration's level in the library.
function(stavora_test_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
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
