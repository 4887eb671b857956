# cmake -DNM=<nm> -DMODULE=<file> -DEXPORTS=<name;...> -P CheckExports.cmake
# Fails unless the symbols the module defines for the dynamic loader are
# exactly EXPORTS.
execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
  OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${MODULE}: ${_err}")
endif()
string(REGEX MATCHALL "[^\n]+" _lines "${_out}")
set(_names)
foreach(_l IN LISTS _lines)
  # "<address> <kind> <name>"
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" _n "${_l}")
  list(APPEND _names "${_n}")
endforeach()
list(SORT _names)
set(_want ${EXPORTS})
list(SORT _want)
list(LENGTH _names _count)
if(NOT _names STREQUAL _want)
  list(SUBLIST _names 0 20 _head)
  message(FATAL_ERROR "${MODULE} exports ${_count} symbols, wanted ${_want}; first: ${_head}")
endif()
message(STATUS "${MODULE} exports ${_names}")
