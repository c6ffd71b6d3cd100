# One static library per source folder, built from every .cpp below it.
# Usage: racegame_library(NAME <lib> [EXCLUDE <file>...] [DEPS <target>...])
# Drops the sources of sub-folders that build on their own (their own CMakeLists.txt),
# so that a folder nested in another one is still one library or test program.
function(racegame_drop_nested _var)
  set(_kept)
  foreach(_src IN LISTS ${_var})
    get_filename_component(_dir ${_src} DIRECTORY)
    set(_own FALSE)
    while(NOT _dir STREQUAL CMAKE_CURRENT_SOURCE_DIR AND _dir MATCHES "^${CMAKE_CURRENT_SOURCE_DIR}/")
      if(EXISTS ${_dir}/CMakeLists.txt)
        set(_own TRUE)
      endif()
      get_filename_component(_dir ${_dir} DIRECTORY)
    endwhile()
    if(NOT _own)
      list(APPEND _kept ${_src})
    endif()
  endforeach()
  set(${_var} ${_kept} PARENT_SCOPE)
endfunction()

function(racegame_library)
  cmake_parse_arguments(RL "" "NAME" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  racegame_drop_nested(_srcs)
  foreach(_ex IN LISTS RL_EXCLUDE)
    list(REMOVE_ITEM _srcs ${CMAKE_CURRENT_SOURCE_DIR}/${_ex})
  endforeach()
  if(_srcs)
    add_library(${RL_NAME} STATIC ${_srcs})
    target_include_directories(${RL_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${RL_NAME} PUBLIC ${RL_DEPS})
  else()
    add_library(${RL_NAME} INTERFACE)
    target_include_directories(${RL_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${RL_NAME} INTERFACE ${RL_DEPS})
  endif()
endfunction()

# Headers that stay in the folder the layout gives them but belong to another
# library, so that a library below their folder's own may include them.
# Usage: racegame_headers(NAME <lib> HEADERS <file>... [SOURCES <file>...] [DEPS <target>...])
# A NAME of no existing target declares a library of them, linked to DEPS:
# header-only, or static with the SOURCES that define what they declare (the
# folder's own library then EXCLUDEs those). An existing library owns them as
# part of its interface (another library may define what they declare, as the
# game fills the engine's input record).
# tools/scripts/check_include_layers.py reads these calls as the files' owners.
function(racegame_headers)
  cmake_parse_arguments(RH "" "NAME" "HEADERS;SOURCES;DEPS" ${ARGN})
  if(TARGET ${RH_NAME})
    if(RH_DEPS OR RH_SOURCES)
      message(FATAL_ERROR "racegame_headers: ${RH_NAME} exists; give its DEPS and sources in its own call")
    endif()
  elseif(RH_SOURCES)
    add_library(${RH_NAME} STATIC ${RH_SOURCES})
    target_include_directories(${RH_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${RH_NAME} PUBLIC ${RH_DEPS})
  else()
    add_library(${RH_NAME} INTERFACE)
    target_include_directories(${RH_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${RH_NAME} INTERFACE ${RH_DEPS})
  endif()
  foreach(_h IN LISTS RH_HEADERS)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_h})
      message(FATAL_ERROR "racegame_headers: no header ${CMAKE_CURRENT_SOURCE_DIR}/${_h}")
    endif()
    set_property(TARGET ${RH_NAME} APPEND PROPERTY RACEGAME_HEADERS ${CMAKE_CURRENT_SOURCE_DIR}/${_h})
  endforeach()
endfunction()

# One GoogleTest program per test folder, from every .cpp below it.
# Usage: racegame_test(NAME <exe> [DEPS <target>...] [LABELS <label>...]
#                      [ONLY <regex>] [EXCLUDE <regex>] [RUN_SERIAL [LOCK <name>]]
#                      [RESOURCES <type:slots>] [ALONE] [COST <n>])
# ONLY/EXCLUDE pick files by name, so one folder can hold a second program
# whose tests must run one at a time (RUN_SERIAL: device simulators that
# answer within a millisecond, real-time sound captures, linked races, which
# a fully loaded machine cannot promise). Such tests run behind a lock, one
# at a time: "device" (the board tests) unless given another LOCK ("sound",
# "battle"); tests behind different locks run side by side in the
# device-timing queue (one of each). RESOURCES takes slots of a resource in
# the file ./test.sh writes and hands to ctest (its --resource-spec-file):
# the whole-program runs (label whole-program, a queue of their own: minutes
# of a real-time process that leaves the other cores free) each take one of
# the "racegame" slots (three, two under ThreadSanitizer), the linked-cabinet
# tests of the parallel run one of its six "cabinets" slots. ALONE: the test runs
# beside no other test of its ctest run (in that queue: beside no
# whole-program run, whatever the slots).
# COST puts a test first in its queue.
function(racegame_test)
  cmake_parse_arguments(RT "RUN_SERIAL;ALONE" "NAME;ONLY;EXCLUDE;TIMEOUT;LOCK;RESOURCES;COST" "DEPS;LABELS" ${ARGN})
  if(NOT RT_TIMEOUT)
    set(RT_TIMEOUT 300)
  endif()
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  racegame_drop_nested(_srcs)
  if(RT_ONLY)
    list(FILTER _srcs INCLUDE REGEX "${RT_ONLY}")
  endif()
  if(RT_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "${RT_EXCLUDE}")
  endif()
  if(NOT _srcs)
    return()
  endif()
  # Compiled in batches of 16 files (a unity build): the test framework's
  # headers and templates, parsed and instantiated once a batch instead of
  # once a file, were most of a test file's compile time (docs/checks.md).
  # The files of RACEGAME_TEST_ALONE (tests/CMakeLists.txt) compile alone.
  # Each batch is a file of includes relative to the checkout, not CMake's
  # own unity files: those name the sources by absolute path, so a clone in
  # another folder missed every batch in the shared compiler cache. GCC takes
  # a file-local type in a fixture's base for one a header leaks
  # (-Wsubobject-linkage), which a batch is not.
  set(_compiled ${_srcs})
  if(RACEGAME_UNITY_TESTS)
    set(_compiled)
    set(_batched)
    foreach(_src IN LISTS _srcs)
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_src})
      if(_rel IN_LIST RACEGAME_TEST_ALONE)
        list(APPEND _compiled ${_src})
      else()
        list(APPEND _batched ${_rel})
      endif()
    endforeach()
    list(LENGTH _batched _count)
    set(_at 0)
    set(_batch 0)
    while(_at LESS _count)
      set(_text "// A batch of ${RT_NAME}'s files (racegame_test).\n")
      list(SUBLIST _batched ${_at} 16 _part)
      foreach(_rel IN LISTS _part)
        string(APPEND _text "#include \"${_rel}\"\n")
      endforeach()
      set(_file ${CMAKE_CURRENT_BINARY_DIR}/${RT_NAME}_batch${_batch}.cpp)
      # Rewritten only when its list changes, so a new configuration rebuilds nothing.
      file(CONFIGURE OUTPUT ${_file} CONTENT "${_text}" @ONLY)
      list(APPEND _compiled ${_file})
      math(EXPR _at "${_at} + 16")
      math(EXPR _batch "${_batch} + 1")
    endwhile()
  endif()
  add_executable(${RT_NAME} ${_compiled})
  target_include_directories(${RT_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools)
  if(RACEGAME_UNITY_TESTS)
    # Last, for the batches' includes only.
    target_include_directories(${RT_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${RT_NAME} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  target_link_libraries(${RT_NAME} PRIVATE ${RT_DEPS} testsupport testcrash GTest::gmock GTest::gtest GTest::gtest_main)
  # Line tables only (GCC's -g1, as the sanitizer builds carry): a failing
  # test's backtrace and a profile still name every function, file and line,
  # and the test macros' full debug information took a fifth of the normal
  # build (docs/checks.md). The libraries they test keep the full information.
  # Unoptimised (last, so it overrides the build type's level): the test
  # framework's macros and templates, optimised, were most of a batch's
  # compile time (at -O0 a third to a half of it), while a test's time is
  # spent in the libraries it tests, which keep their build's level
  # (docs/checks.md).
  target_compile_options(${RT_NAME} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1> -O0)
  # One value per property: the discovery script splits lists into words.
  set(_props TIMEOUT ${RT_TIMEOUT} ENVIRONMENT "RACEGAME_BIN_DIR=${PROJECT_BINARY_DIR}")
  if(RT_LABELS)
    list(APPEND _props LABELS "${RT_LABELS}")
  endif()
  if(RT_RUN_SERIAL)
    if(NOT RT_LOCK)
      set(RT_LOCK device)
    endif()
    list(APPEND _props RESOURCE_LOCK ${RT_LOCK})
  endif()
  if(RT_RESOURCES)
    list(APPEND _props RESOURCE_GROUPS ${RT_RESOURCES})
  endif()
  if(RT_ALONE)
    list(APPEND _props RUN_SERIAL TRUE)
  endif()
  if(RT_COST)
    list(APPEND _props COST ${RT_COST})
  endif()
  # Value-parameterised tests keep their index (NO_PRETTY_VALUES): a printed
  # value can hold spaces (and a named one its "# GetParam()" comment), and
  # ctest keeps no time for such a name, so those tests always started last.
  gtest_discover_tests(${RT_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ${_props})
endfunction()

# One benchmark program per file under bench/<folder>/. Each gets bench/BenchMain.h
# first (its BENCHMARK_MAIN ends non-zero when a benchmark cannot run) and is a
# test labelled "bench" that runs every benchmark once for a moment, so that a
# broken one fails the suite (its figures are taken by running it by hand).
function(racegame_bench)
  cmake_parse_arguments(RB "" "NAME" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_src IN LISTS _srcs)
    get_filename_component(_stem ${_src} NAME_WE)
    set(_bench bench_${RB_NAME}_${_stem})
    add_executable(${_bench} ${_src})
    # tests/ last: benches share the test support headers (the allocation counter).
    target_include_directories(${_bench} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools
                               ${PROJECT_SOURCE_DIR}/tests)
    # Line tables only, as the test programs (racegame_test).
    target_compile_options(${_bench} PRIVATE -include ${PROJECT_SOURCE_DIR}/bench/BenchMain.h
                           $<$<CONFIG:RelWithDebInfo>:-g1>)
    target_link_libraries(${_bench} PRIVATE ${RB_DEPS} benchmark::benchmark)
    add_test(NAME ${_bench} COMMAND ${_bench} --benchmark_min_time=0.01 --benchmark_repetitions=1
             WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(${_bench} PROPERTIES LABELS bench TIMEOUT 600
                         ENVIRONMENT "RACEGAME_BIN_DIR=${PROJECT_BINARY_DIR}")
  endforeach()
endfunction()

# Adds each listed subfolder that exists.
macro(racegame_subdirs)
  foreach(_d ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/CMakeLists.txt)
      add_subdirectory(${_d})
    endif()
  endforeach()
endmacro()
