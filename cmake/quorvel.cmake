# quorvel_library(<name> [UNITY] SOURCES ... DEPS ... PRECOMPILE ...): one static library
# per folder, included from the project root ("platform/runtime/task.h"). UNITY compiles
# its sources in batches (with QUORVEL_UNITY_BUILD), for folders whose files keep their
# file-local names apart. PRECOMPILE names headers (from the root) that nearly every
# source includes, parsed once for the library instead of once per source.
function(quorvel_library name)
  cmake_parse_arguments(ARG "UNITY" "" "SOURCES;DEPS;PRECOMPILE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  foreach(header IN LISTS ARG_PRECOMPILE)
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/${header})
  endforeach()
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

# A test file of web/tests/ in headless Chromium against quorvel and the real backend,
# on the test cluster that the quorvel_postgres fixture starts and stops; ENVIRONMENT
# adds settings of its own, TIMEOUT (seconds, 300 unless given) suits a long program. Nothing is registered on a machine without node.
function(quorvel_app_browser_test name file)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  find_program(QUORVEL_NODE node)
  if(NOT QUORVEL_NODE)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND ${QUORVEL_NODE} --test --test-concurrency=1 ${PROJECT_SOURCE_DIR}/web/tests/${file}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/web)
  set_tests_properties(${name} PROPERTIES LABELS browser TIMEOUT ${ARG_TIMEOUT}
    FIXTURES_REQUIRED quorvel_postgres
    ENVIRONMENT "QUORVEL_PROGRAM=$<TARGET_FILE:quorvel>;QUORVEL_SEED_PROGRAM=$<TARGET_FILE:quorvel-seed-device>;QUORVEL_BACKEND_PROGRAM=$<TARGET_FILE:quorvel-backend>;QUORVEL_LOCAL_POSTGRES=${PROJECT_SOURCE_DIR}/scripts/local-postgres;QUORVEL_PUBLISHABLE_KEY=${QUORVEL_PUBLISHABLE_KEY};${ARG_ENVIRONMENT}")
endfunction()
