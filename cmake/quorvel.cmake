# quorvel_precompile(<target> headers...): precompiles headers named from the root, or
# <system> ones, for the target's own sources.
function(quorvel_precompile target)
  foreach(header IN LISTS ARGN)
    if(NOT header MATCHES "^<")
      set(header ${PROJECT_SOURCE_DIR}/${header})
    endif()
    target_precompile_headers(${target} PRIVATE ${header})
  endforeach()
endfunction()

# quorvel_unity(<target>): compiles the target's sources in batches (with
# QUORVEL_UNITY_BUILD), so the headers and the templates they share are parsed and
# generated once a batch; its files keep their file-local names apart. A file's
# `using namespace views` reaches the headers the batch's later files include, so a
# header names the bitmap class `quorvel::Image`, which `views::Image` would hide.
function(quorvel_unity target)
  if(NOT QUORVEL_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 32)
  # In a batch every source but the batch file counts as a header to g++, which then
  # takes the anonymous-namespace types in coroutine frames for a header's mistake.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# quorvel_picture_code(<target>...): code that works through pixels. The sanitizer build
# (Debug) compiles everything else without optimisation, which halves its compile time,
# and these with -O1, so that reading pictures stays fast enough to test.
function(quorvel_picture_code)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
  endforeach()
endfunction()

# quorvel_test_code(<target>...): the test programs' own code, the two libraries whose
# precompiled headers they reuse (which must compile alike), and the fixtures, hosts and
# tools that only the tests use. The optimised build compiles
# it with -Og instead of -O2, which takes a third off its compile time, the larger part of
# the build; what the tests check, the libraries and programs that ship, keeps -O2, and
# -Og keeps the flow analysis that the uninitialised-value warnings need.
function(quorvel_test_code)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og>)
  endforeach()
endfunction()

# quorvel_view_code(<target>...): libraries made mostly of functions that build views, run
# once a render to make a tree the view layer then resolves, diffs and prints. Their code is
# nearly all temporaries (strings, views, closures) whose copies and clean-ups -O2 inlines
# and schedules at every call site; the optimised build compiles them with -O1, which
# generates that code in little more than half the time, while the view layer that does
# the rendering keeps -O2. At -O1 g++ guesses uninitialised values (inside an inlined string
# comparison) and mismatched new and delete (in the coroutine frames of the asio library)
# wrongly, as under the sanitizers, so those two warnings are off for this code.
function(quorvel_view_code)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE
      "$<$<CONFIG:RelWithDebInfo>:-O1;-Wno-maybe-uninitialized;-Wno-mismatched-new-delete>")
  endforeach()
endfunction()

# What nearly every test includes, directly or through the headers it tests: GoogleTest,
# the standard containers, JSON and the task type (which brings Asio's coroutines).
set(QUORVEL_TEST_PRECOMPILE <gtest/gtest.h> <algorithm> <chrono> <filesystem> <functional>
    <map> <memory> <optional> <set> <string> <variant> <vector> platform/foundation/json.h
    platform/runtime/task.h)

# quorvel_library(<name> [UNITY] SOURCES ... DEPS ... PRECOMPILE ...): one static library
# per folder, included from the project root ("platform/runtime/task.h"). UNITY compiles
# its sources in batches (quorvel_unity). PRECOMPILE names headers (from the root, or
# <system> ones) that nearly every source includes, parsed once for the library instead
# of once per source.
function(quorvel_library name)
  cmake_parse_arguments(ARG "UNITY" "" "SOURCES;DEPS;PRECOMPILE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  quorvel_precompile(${name} ${ARG_PRECOMPILE})
  if(ARG_UNITY)
    quorvel_unity(${name})
  endif()
endfunction()

# quorvel_test(<name> [UNITY] LABEL unit|integration|browser SOURCES ... [APART ...] [PARTS ...] DEPS ...):
# one GoogleTest program on the project's test main (pinned time zone and locale),
# registered with CTest under its label. PARTS splits a long program into CTest tests
# that run side by side, one per group of its test suites ("BadInput", or
# "ReadExamPages:ReadEventPoster"), named `<name>.<first suite>`, and `<name>.others` for
# every suite no group names, so a case added later still runs; `<name>_TESTS` then
# lists them for the caller's test properties. The unit programs are also the target
# `unit_tests`, which is all the sanitizer build compiles. UNITY compiles its sources in
# batches (quorvel_unity); APART names sources of the program that compile one by one,
# since their file-local helpers share names with those of another of its sources. Each
# source takes GoogleTest and the headers that nearly every test includes from one
# precompiled header, parsed once for all programs: the app model fixture's for the
# programs built on it, the test main's for the others. g++ uses it only where the
# program compiles with the same macros (-fopenmp and -pthread define some), so
# libraries keep such flags of what they use to themselves.
function(quorvel_test name)
  cmake_parse_arguments(ARG "UNITY" "LABEL;TIMEOUT" "SOURCES;APART;PARTS;DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "quorvel_test(${name}) needs a LABEL")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${ARG_APART})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} quorvel_test_main)
  quorvel_test_code(${name})
  if(ARG_APART)
    set_source_files_properties(${ARG_APART} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  if(ARG_UNITY)
    quorvel_unity(${name})
  endif()
  set(precompiled quorvel_test_main)
  if(ARG_DEPS MATCHES "(^|;)app_(model|shell)_testing(;|$)")
    set(precompiled app_model_testing)
  endif()
  # Once every folder is read, since those of some tests come before the app model's.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
    CALL target_precompile_headers [[${name}]] REUSE_FROM [[${precompiled}]])")
  set(tests ${name})
  if(ARG_PARTS)
    set(tests)
    set(named)
    foreach(part IN LISTS ARG_PARTS)
      string(REPLACE ":" ".*:" filter "${part}.*")
      string(REGEX REPLACE ":.*" "" first "${part}")
      add_test(NAME ${name}.${first} COMMAND ${name} --gtest_filter=${filter})
      list(APPEND tests ${name}.${first})
      list(APPEND named ${filter})
    endforeach()
    list(JOIN named ":" named)
    add_test(NAME ${name}.others COMMAND ${name} --gtest_filter=-${named})
    list(APPEND tests ${name}.others)
    set(${name}_TESTS ${tests} PARENT_SCOPE)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${tests} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABEL STREQUAL "unit")
    add_dependencies(unit_tests ${name})
  endif()
endfunction()

# A test file of web/tests/ in headless Chromium against quorvel and the real backend,
# on the test cluster that the quorvel_postgres fixture starts and stops; ENVIRONMENT
# adds settings of its own, TIMEOUT (seconds, 300 unless given) suits a long program, and
# COST (about its seconds) makes a fresh ctest start one of the longest first, so it does
# not run on alone at the end of a run on a few cores. Nothing is registered on a machine
# without node.
function(quorvel_app_browser_test name file)
  cmake_parse_arguments(ARG "" "TIMEOUT;COST" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  find_program(QUORVEL_NODE node)
  if(NOT QUORVEL_NODE)
    return()
  endif()
  # Node ends a test that hangs half a minute before ctest would, so the run says which and where.
  math(EXPR test_limit_ms "(${ARG_TIMEOUT} - 30) * 1000")
  add_test(NAME ${name}
    COMMAND ${QUORVEL_NODE} --test --test-concurrency=1 --test-timeout=${test_limit_ms} ${PROJECT_SOURCE_DIR}/web/tests/${file}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/web)
  # Counted as two of ctest's jobs: Chromium, the app and the backend keep two cores busy,
  # and scripts/test runs twice as many jobs as cores for the tests that mostly wait.
  set_tests_properties(${name} PROPERTIES LABELS browser TIMEOUT ${ARG_TIMEOUT} PROCESSORS 2
    FIXTURES_REQUIRED quorvel_postgres
    ENVIRONMENT "QUORVEL_PROGRAM=$<TARGET_FILE:quorvel>;QUORVEL_SEED_PROGRAM=$<TARGET_FILE:quorvel-seed-device>;QUORVEL_BACKEND_PROGRAM=$<TARGET_FILE:quorvel-backend>;QUORVEL_LOCAL_POSTGRES=${PROJECT_SOURCE_DIR}/scripts/local-postgres;QUORVEL_PUBLISHABLE_KEY=${QUORVEL_PUBLISHABLE_KEY};${ARG_ENVIRONMENT}")
  if(ARG_COST)
    set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
  endif()
endfunction()
