# Helpers that keep every folder's CMakeLists.txt to a few lines.

set(VEL_WARNINGS -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # What clang only warns about but GCC refuses: CI builds with clang, a plain build with GCC.
  list(APPEND VEL_WARNINGS -Werror=duplicate-decl-specifier)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports every designated initialiser that leaves members to their defaults, which is
  # what designated initialisers are for here (packet rows, layout tables, test cases): thousands
  # of such lines hid every real warning. Clang warns only where positional initialisers stop
  # short, and it still does.
  list(APPEND VEL_WARNINGS -Wno-missing-field-initializers)
endif()

if(VEL_SANITIZE STREQUAL "address")
  set(VEL_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Every library is instrumented for coverage so fuzzers can link against it.
    list(APPEND VEL_SAN_FLAGS -fsanitize=fuzzer-no-link)
  endif()
elseif(VEL_SANITIZE STREQUAL "thread")
  set(VEL_SAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()
if(VEL_SAN_FLAGS)
  add_compile_options(${VEL_SAN_FLAGS})
  add_link_options(${VEL_SAN_FLAGS})
endif()
# The test programs' own code (GoogleTest's macros, the cases' set-up) keeps the address checks but
# not the undefined-behaviour checks or the fuzzers' coverage counters: those stay in every layer
# the tests run, and on the tests' unoptimised code they cost as much compile time as the rest.
# vel_test_code(target) builds a target as such code: these flags, and VEL_TEST_OPT (below).
if(VEL_SANITIZE STREQUAL "address")
  set(VEL_TEST_SAN_FLAGS -fsanitize=address -fno-omit-frame-pointer)
endif()
function(vel_test_code target)
  if(VEL_TEST_SAN_FLAGS)
    get_target_property(opts ${target} COMPILE_OPTIONS)
    if(NOT opts)
      set(opts "")
    endif()
    list(REMOVE_ITEM opts ${VEL_SAN_FLAGS})
    set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS ${VEL_TEST_SAN_FLAGS} ${opts})
  endif()
  target_compile_options(${target} PRIVATE ${VEL_TEST_OPT})
endfunction()
# The coverage build (scripts/coverage) counts what each test runs: every file of every layer,
# test and tool is instrumented, and each program writes its counts where LLVM_PROFILE_FILE says.
# VEL_COVERAGE_FOLDERS (folders of src/, such as src/mode/game/packets) instruments only their
# files; the rest compiles as the plain build does.
option(VEL_COVERAGE "Instrument for source coverage (clang only)" OFF)
set(VEL_COVERAGE_FOLDERS "" CACHE STRING "Folders whose files alone the coverage build instruments (empty: all)")
if(VEL_COVERAGE)
  if(VEL_COVERAGE_FOLDERS)
    foreach(folder ${VEL_COVERAGE_FOLDERS})
      file(GLOB_RECURSE counted CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
      # Counted files compile on their own, out of any batch of the others.
      set_source_files_properties(${counted} PROPERTIES COMPILE_OPTIONS "-fprofile-instr-generate;-fcoverage-mapping"
                                  SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  else()
    add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
  endif()
  add_link_options(-fprofile-instr-generate)
endif()
# The address build's own code is optimised a little: unoptimised and instrumented, a fuzzer spent
# its time in pixel loops and container constructors and ran a few dozen inputs a second, and the
# tests ran several times slower. -O1 keeps every frame (no omitted frame pointers, no sibling
# calls folded away), so reports still name each caller. The test programs' own code stays
# unoptimised (below): it is GoogleTest's macros, dear to compile and cheap to run.
set(VEL_SAN_OPT "-O1;-fno-optimize-sibling-calls" CACHE STRING
    "Optimisation of the address build's layers, fuzzers and tools (empty: the build type's)")
if(VEL_SANITIZE STREQUAL "address" AND VEL_SAN_OPT)
  add_compile_options(${VEL_SAN_OPT})
endif()

# Precompiled headers, where they are safe: an optimising GCC 12 reads code from one differently
# enough to report its known false -Warray-bounds findings inside std::string (that code never
# warns without the header), so such builds compile every header. CMAKE_DISABLE_PRECOMPILE_HEADERS
# turns them off everywhere.
if(CMAKE_DISABLE_PRECOMPILE_HEADERS OR (CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13 AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug"))
  set(VEL_PCH OFF)
else()
  set(VEL_PCH ON)
endif()

# CI builds once and runs the tests: debug information only costs compile and link time there.
# Sanitizer builds keep line tables, so that their reports still name files and lines.
option(VEL_CI "Build without debug information (line tables only in sanitizer builds)" OFF)
if(VEL_CI)
  if(NOT VEL_SANITIZE)
    add_compile_options(-g0)
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-gline-tables-only)
  else()
    add_compile_options(-g1)
  endif()
endif()

# lld links the large test programs several times faster than the default linker; without it
# the default linker stays.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VEL_HAVE_LLD)
if(VEL_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Code above the platform layer cannot call the C library's file, process, socket and environment
# functions: this header turns each call into a compile error naming the platform call to use.
# Tests, tools and benchmarks are not held to it: they write fixture files and start programs.
# The same targets find an #error instead of the hidden libraries' headers (cmake/Poison.cmake).
set(VEL_FORBIDDEN_HEADER ${CMAKE_SOURCE_DIR}/cmake/Forbidden.h)
include(${CMAKE_CURRENT_LIST_DIR}/Poison.cmake)
# Ninja does not build a precompiled header again when only its list of headers changed (CMake's
# generated header keeps its old time) and every file then refuses the stale one: the list's hash on
# the command line of the header and of its users makes a new list a new build.
function(vel_pch_stamp target list)
  string(MD5 hash "${list}")
  string(SUBSTRING "${hash}" 0 8 hash)
  target_compile_definitions(${target} PRIVATE VEL_PCH_LIST=0x${hash})
endfunction()

#   vel_forbid(target [PCH headers...])
# With PCH the target gets a precompiled header of the forbidden-calls header and then the given
# (standard) headers. A precompiled header is used only when it is the first thing a file reads,
# so the forbidden-calls header goes into it rather than in front of it.
function(vel_forbid target)
  cmake_parse_arguments(V "" "" "PCH" ${ARGN})
  target_include_directories(${target} BEFORE PRIVATE ${VEL_POISON_DIR})
  if(V_PCH AND VEL_PCH)
    target_precompile_headers(${target} PRIVATE ${VEL_FORBIDDEN_HEADER} ${V_PCH})
    vel_pch_stamp(${target} "${V_PCH}")
  else()
    target_compile_options(${target} PRIVATE -include ${VEL_FORBIDDEN_HEADER})
  endif()
endfunction()

# A build made once (CI's clean run, every landing) compiles the layers' own files in batches too: a
# game file is mostly the common headers and templates every file reads again, so a batch of them
# compiles in a fraction of their one-by-one time. A batch holds files of one folder only, at most
# VEL_UNITY_BATCH of them in name order: a file added to a folder moves that folder's batches
# alone, and files batched together were written side by side, so their local helpers seldom clash.
# Two files of one folder then cannot define the same name in their unnamed namespaces or as static
# functions, nor leave a macro or a `using namespace` behind; the platform layer (instruction-set
# files with flags of their own, the hidden libraries' headers) stays file by file. A developer
# checks a change in a folder of its own: `cmake -S . -B build-unity -G Ninja -DVEL_CI=ON
# -DVEL_UNITY_LAYERS=ON && ninja -C build-unity velgame` (again later: only the changed batches). A build kept between changes would compile a whole
# batch again for a change to one file.
option(VEL_UNITY_LAYERS "Compile the layers' own files in batches of one folder (builds made once)" OFF)
set(VEL_UNITY_BATCH 8 CACHE STRING "Most files of one folder in a batch of a layer")
# Folders (and the folders below them) whose files compile one by one all the same. None: window
# messages, window ids, control ids and colours come from shared headers, and a helper that two
# files of a folder need lives in a header of the folder.
set(VEL_UNITY_APART)
# A file that compiles only because a file before it in its batch brought a name in passes a batched
# build unnoticed. The plain build made once (CI's and every landing's) takes each batch's files in
# the opposite order to the address build, the batches themselves unchanged (no new neighbours whose
# local names could clash): a file that leans on a neighbour comes first in one of the two and fails.
option(VEL_UNITY_REVERSE "Take each batch's files in reverse name order" OFF)
# The order a target lists its files in, which is the order its batches read them: by name, or
# back to front where VEL_UNITY_REVERSE asks.
function(vel_unity_order out)
  set(ordered ${ARGN})
  list(SORT ordered)
  if(VEL_UNITY_REVERSE)
    list(REVERSE ordered)
  endif()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()
function(vel_unity_by_folder target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set(srcs ${ARGN})
  list(SORT srcs)
  set(keys)
  foreach(s ${srcs})
    if(NOT s MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(dir ${s} DIRECTORY)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    set(apart OFF)
    foreach(a ${VEL_UNITY_APART})
      if(rel STREQUAL a OR rel MATCHES "^${a}/")
        set(apart ON)
      endif()
    endforeach()
    if(apart)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${rel}" key)
    if(NOT key IN_LIST keys)
      list(APPEND keys ${key})
      set(n_${key} 0)
    endif()
    math(EXPR batch "${n_${key}} / ${VEL_UNITY_BATCH}")
    math(EXPR n_${key} "${n_${key}} + 1")
    set_source_files_properties(${s} PROPERTIES UNITY_GROUP ${key}_${batch})
  endforeach()
endfunction()

# A layer: every .cpp below its folders. Its include root is a folder of the build holding one link
# per folder of the layer (layers/<name>/3dlib -> src/3dlib), so "3dlib/X.h" is found by this layer
# and the layers that link it, never by a layer below it.
#   vel_layer(name DIRS src/x ... [DEPS layers...] [PCH headers...])
# PCH: standard headers most of the layer's files read, precompiled once for the layer.
function(vel_layer name)
  cmake_parse_arguments(V "" "" "DIRS;DEPS;PCH" ${ARGN})
  set(srcs)
  foreach(d ${V_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    # Empty layers still exist so that upper layers can link them.
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  # Sanitizer builds link the layers as shared libraries: every sanitized test, fuzzer and tool
  # otherwise carries its own instrumented copy of the game layer (about 140 MB each, over 7 GB
  # for the address build), more than a CI machine's disk may have free.
  vel_unity_order(ordered ${srcs})
  if(VEL_SANITIZE)
    add_library(${name} SHARED ${ordered})
  else()
    add_library(${name} STATIC ${ordered})
  endif()
  if(VEL_SANITIZE)
    # Built only for the sanitizer tests, fuzzers and tools that link it.
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
  if(VEL_UNITY_LAYERS AND NOT name STREQUAL "platform")
    vel_unity_by_folder(${name} ${srcs})
  endif()
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(d ${V_DIRS})
    get_filename_component(leaf ${d} NAME)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${d} ${root}/${leaf} SYMBOLIC)
  endforeach()
  target_include_directories(${name} PUBLIC ${root})
  target_compile_options(${name} PRIVATE ${VEL_WARNINGS})
  if(NOT name STREQUAL "platform")
    vel_forbid(${name} PCH ${V_PCH})
  elseif(V_PCH AND VEL_PCH)
    target_precompile_headers(${name} PRIVATE ${V_PCH})
  endif()
  if(V_DEPS)
    target_link_libraries(${name} PUBLIC ${V_DEPS})
  endif()
  # A folder's outside libraries live in its own deps.cmake, which sees the target as VEL_TARGET.
  set(VEL_TARGET ${name})
  foreach(d ${V_DIRS})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${d}/deps.cmake)
      include(${CMAKE_SOURCE_DIR}/${d}/deps.cmake)
    endif()
  endforeach()
endfunction()

# A test file's own code is a thin layer over the layers it links, which keep their optimisation;
# optimising GoogleTest's macros and matchers was two thirds of CI's plain build. CI builds them
# unoptimised (assertions stay off, as in the layers).
if((VEL_CI AND NOT VEL_SANITIZE) OR (VEL_SANITIZE STREQUAL "address" AND VEL_SAN_OPT))
  set(VEL_TEST_OPT -O0)
endif()

# A build made once (CI's clean run) compiles each test program's files in batches of eight: a
# test file costs little more than the GoogleTest and game templates every file instantiates
# again, so a batch compiles in about half the time of its files one by one. A build kept between
# changes would compile a whole batch again for a change to one file.
option(VEL_UNITY_TESTS "Compile each test program's files in batches (builds made once)" OFF)
# GCC takes the files a batch includes for headers, and reports every test fixture of a file's
# unnamed namespace as a header's type that other files could see (-Wsubobject-linkage): a batch is
# one file, so there is nothing to report, and a build file by file keeps the warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND (VEL_UNITY_TESTS OR VEL_UNITY_LAYERS))
  list(APPEND VEL_WARNINGS -Wno-subobject-linkage)
endif()

# One GoogleTest binary per tests/ folder.
#   vel_test(NAME file LIBS velfile [SANITIZE address thread] [SUPPORT] [SLOW factor])
# SANITIZE lists the sanitizer builds this binary also runs in. Programs that link the game layer
# list no thread: the thread build would compile the whole layer once more (a quarter of CI's time
# budget) for a few programs; they run under ASan.
# The whole test run (scripts/test) runs each test program once, in the strictest build that takes
# it: with this option the plain build leaves out the programs the address build runs, which saves
# compiling and running them twice. The quick run keeps them all.
option(VEL_PLAIN_SKIPS_ADDRESS_TESTS "Leave the address build's test programs out of this build" OFF)
set(VEL_TEST_SHARDS "" CACHE STRING "Most shards a test program runs as (empty: as many as its cases ask)")
function(vel_test)
  cmake_parse_arguments(V "SUPPORT" "NAME;SLOW" "LIBS;SANITIZE;SOURCES" ${ARGN})
  if(VEL_SANITIZE AND NOT VEL_SANITIZE IN_LIST V_SANITIZE)
    return()
  endif()
  if(NOT VEL_SANITIZE AND VEL_PLAIN_SKIPS_ADDRESS_TESTS AND "address" IN_LIST V_SANITIZE)
    return()
  endif()
  if(V_SOURCES)
    set(srcs ${V_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(target test_${V_NAME})
  if(VEL_UNITY_TESTS AND VEL_UNITY_REVERSE)
    # The batches of eight that the forward build makes, each read back to front.
    set(i 0)
    foreach(s ${srcs})
      math(EXPR batch "${i} / 8")
      math(EXPR i "${i} + 1")
      set_source_files_properties(${s} PROPERTIES UNITY_GROUP batch_${batch})
    endforeach()
    set(ordered ${srcs})
    list(REVERSE ordered)
    add_executable(${target} ${ordered})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  else()
    add_executable(${target} ${srcs})
    if(VEL_UNITY_TESTS)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
  endif()
  target_compile_options(${target} PRIVATE ${VEL_WARNINGS})
  vel_test_code(${target})
  target_link_libraries(${target} PRIVATE ${V_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # GoogleTest's headers are most of a test file's compile time: every test program reads them
  # from one precompiled header (a copy per program would be over 100 MB each). Tests are not
  # under the forbidden-calls header, so nothing has to come before it.
  # Tests of the game layer also read the game's common headers from theirs.
  if(VEL_PCH)
    if("velgame" IN_LIST V_LIBS)
      set(pch vel_game_test_pch)
      set(headers <gtest/gtest.h> <gmock/gmock.h> ${VEL_STD_PCH} ${VEL_GAME_PCH})
    else()
      set(pch vel_test_pch)
      set(headers <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    if(NOT TARGET ${pch})
      add_library(${pch} OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
      if(VEL_SANITIZE)
        set_target_properties(${pch} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      endif()
      target_compile_options(${pch} PRIVATE ${VEL_WARNINGS})
      vel_test_code(${pch})
      target_link_libraries(${pch} PRIVATE ${V_LIBS} GTest::gtest GTest::gmock)
      target_precompile_headers(${pch} PRIVATE ${headers})
      vel_pch_stamp(${pch} "${headers}")
    endif()
    target_precompile_headers(${target} REUSE_FROM ${pch})
    vel_pch_stamp(${target} "${headers}")
  endif()
  if(V_SUPPORT)
    target_link_libraries(${target} PRIVATE velsupport)
    if("velgame" IN_LIST V_LIBS)
      target_link_libraries(${target} PRIVATE velgamesupport)
    endif()
  endif()
  # A test process costs about a second to start (large binaries, start-up of their libraries),
  # which one process per test case multiplied by a thousand. Each binary runs instead as a few
  # shards of its cases, about a dozen cases a shard, so slow cases still spread over the cores.
  set(count 0)
  foreach(src ${srcs})
    file(STRINGS ${src} lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    list(LENGTH lines n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  # A sanitized process costs about two processor seconds to start (the instrumented game layer's
  # relocations and its shadow memory): there a shard holds about two dozen cases, half as many
  # shards a program.
  if(VEL_SANITIZE)
    set(per_shard 24)
    set(max_shards 8)
  else()
    set(per_shard 12)
    set(max_shards 16)
  endif()
  # A run on few cores gains nothing from more shards than cores, and pays every start. On two
  # cores it gains nothing from a second shard either: ctest keeps both busy with the other programs
  # while the longest runs (it starts first, by its cost), so each program runs as one process.
  if(VEL_TEST_SHARDS AND max_shards GREATER VEL_TEST_SHARDS)
    set(max_shards ${VEL_TEST_SHARDS})
  endif()
  if(VEL_TEST_SHARDS AND VEL_TEST_SHARDS LESS_EQUAL 2)
    set(max_shards 1)
  endif()
  math(EXPR shards "(${count} + ${per_shard} - 1) / ${per_shard}")
  if(shards LESS 1)
    set(shards 1)
  elseif(shards GREATER max_shards)
    set(shards ${max_shards})
  endif()
  math(EXPR last "${shards} - 1")
  set(env TZ=UTC SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)
  # A window that keeps a pointer to a record handed to it must not outlive the record: a write
  # through a pointer into a frame that has returned is seen only with this detection on.
  if(VEL_SANITIZE STREQUAL "address")
    list(APPEND env ASAN_OPTIONS=detect_stack_use_after_return=1)
  endif()
  # A clean checkout has no timings of earlier runs, and ctest would start the shards in the order
  # they were declared: a long one left for last runs alone on the last core. Its cost (the cases
  # a shard runs, times SLOW for programs whose cases are long) starts the longest first.
  math(EXPR cost "${count} / ${shards}")
  if(V_SLOW)
    math(EXPR cost "${cost} * ${V_SLOW}")
  endif()
  # Settings a test saves go to a folder of the build, one a shard (shards run side by side), never
  # to the settings of the user who runs the tests.
  foreach(i RANGE ${last})
    add_test(NAME ${target}/${i} COMMAND ${target})
    set_tests_properties(${target}/${i} PROPERTIES TIMEOUT 1200 COST ${cost}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i};${env};VELMERIA_HOME=${CMAKE_BINARY_DIR}/test-home/${target}-${i}")
  endforeach()
endfunction()

# A libFuzzer target: only in the clang address build.
#   vel_fuzzer(NAME archive SOURCES fuzz_archive.cpp LIBS velfile [SEED_SOURCES seed.cpp])
# SEED_SOURCES build seed_<name>, which scripts/test runs with the corpus folder as its argument
# to write the seed inputs before fuzzing.
function(vel_fuzzer)
  cmake_parse_arguments(V "" "NAME" "SOURCES;LIBS;SEED_SOURCES" ${ARGN})
  if(NOT (VEL_SANITIZE STREQUAL "address" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    return()
  endif()
  set(target fuzz_${V_NAME})
  add_executable(${target} ${V_SOURCES})
  target_link_libraries(${target} PRIVATE ${V_LIBS})
  # The tests' header-only helpers (the fuzzers' checks, windows placed under an id).
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  # scripts/test looks for fuzzers and seed tools at the top of the build folder.
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  if(V_SEED_SOURCES)
    add_executable(seed_${V_NAME} ${V_SEED_SOURCES})
    target_link_libraries(seed_${V_NAME} PRIVATE ${V_LIBS})
    # A seed tool only writes the first inputs: the layers it calls keep their checks, its own file
    # compiles as the tests' do.
    vel_test_code(seed_${V_NAME})
    set_target_properties(seed_${V_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
endfunction()

# A Google Benchmark program under bench/.
function(vel_bench)
  cmake_parse_arguments(V "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(VEL_SANITIZE)
    return()
  endif()
  set(target bench_${V_NAME})
  # Built in every configuration, CI's included (which runs none of them): a benchmark that only
  # some builds compile breaks unseen in the others.
  add_executable(${target} ${V_SOURCES})
  target_link_libraries(${target} PRIVATE ${V_LIBS} benchmark::benchmark benchmark::benchmark_main)
  # CI only compiles them: their own files unoptimised there, as the tests' are (figures come from a
  # build without VEL_CI, where they keep the build type's optimisation).
  vel_test_code(${target})
endfunction()
