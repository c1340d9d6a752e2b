# quorvel_library(<name> [UNITY] SOURCES ... DEPS ...): one static library per folder,
# included from the project root ("platform/runtime/task.h"). UNITY compiles its
# sources in batches (with QUORVEL_UNITY_BUILD), for folders whose files keep their
# file-local names apart.
function(quorvel_library name)
  cmake_parse_arguments(ARG "UNITY" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_UNITY AND QUORVEL_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # In a batch every source but the batch file counts as a header to g++, which then
    # takes the anonymous-namespace types in coroutine frames for a header's mistake.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# quorvel_test(<name> LABEL unit|integration|browser SOURCES ... DEPS ...):
# one GoogleTest program on the project's test main (pinned time zone and locale),
# registered with CTest under its label. The unit programs are also the target
# `unit_tests`, which is all the sanitizer build compiles.
function(quorvel_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "quorvel_test(${name}) needs a LABEL")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} quorvel_test_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABEL STREQUAL "unit")
    add_dependencies(unit_tests ${name})
  endif()
endfunction()
