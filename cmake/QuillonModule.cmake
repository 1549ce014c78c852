# One call per plug-in or filter folder builds everything that folder owns:
#
# quillon_add_module(<name> KIND tool|plugin|filter
#   [LOGIC <sources>...]        the logic library <name>_logic (default: logic/*.cpp)
#   [LIBS <libs>...]            what the logic library links beyond the kind's base set
#   [CODEC <sources>...]        a filter's codec library <name>_codec, linked by the logic
#   [EXPORTS <sources>...]      the module's own sources (default: exports.cpp)
#   [FOLDER <folder>]           DedErovu, Filters or Plugins (default: by KIND)
#   [TEST_LIBS <libs>...]       what the tests link beyond <name>_logic and the test support
#   [TEST_DEPENDS <targets>...] modules and fixtures the tests load at run time
#   [TEST_ENV <VAR=value>]      one extra environment variable for the tests
#   [GL_TEST_LIBS <libs>...]    the OpenGL tests (tests/gl/) link these alone
#   [GL_TEST_DEPENDS <targets>...]
#   [FUZZ <names>...]           fuzz_<name> from bench/fuzz/<name>_fuzz.cpp over the codec, its
#                               seeds from tests/seeds/*.cpp (quillon_add_fuzz_seeds)
#   [BENCH] [BENCH_LIBS <libs>...])  bench_<name> from bench/<name>_bench.cpp
#
# A filter that imports and exports has its row of bench_filters beside its
# CMakeLists.txt, <module>_bench_row.h (one for each module the folder builds); the
# call lists each such module in the global property QUILLON_FILTERS_BENCH,
# from which bench/CMakeLists.txt makes the table the benchmark includes.
#
# The module is <name>.qlp (tool, plugin: Plugins/) or <name>.qlf (filter:
# Filters/).  The logic library is plug-in code like the module: position
# independent, no unique symbols, the folder above it on the include path,
# linking the SDK, dravel, fennick and platform, and tool_common (tool) or
# filter_common (filter).  Tests are the *.cpp in tests/ beside the module,
# one binary test_tools_<name>, test_plugins_<name> or test_filters_<name>
# depending on the module; tests/gl/ is a second binary with the suffix _gl,
# run without leak checks (the OpenGL driver keeps allocations past its
# unload).

# quillon_add_filter_codec(<name> <sources>...): a filter's codec on its own,
# the format's bytes read and written without the scene, Qt or the engine.
# The filter's logic library links it, and the format's fuzz target builds
# from its sources.
function(quillon_add_filter_codec name)
  add_library(${name} STATIC ${ARGN})
  quillon_plugin_code(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${name} PUBLIC quillon_sdk dravel filter_codec_base)
endfunction()

# quillon_add_test(<folder> [NAME <target>] [LIBS ...] [ENV VAR=value] [DEPENDS ...]):
# one test binary from the *.cpp of <folder> (relative to the current source
# folder), named test_<folder> unless NAME says otherwise; a folder without
# sources builds nothing.  The binaries go to tests/ of the build folder and
# run there.  Tests are discovered when ctest runs, never at build time (no
# display then).
function(quillon_add_test dir)
  cmake_parse_arguments(T "" "NAME" "LIBS;ENV;DEPENDS" ${ARGN})
  if(NOT QUILLON_TESTS)
    return()
  endif()
  get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(tname ${T_NAME})
  if(NOT tname)
    get_filename_component(base ${dir} NAME)
    set(tname test_${base})
  endif()
  add_executable(${tname} ${sources})
  target_link_libraries(${tname} PRIVATE test_support GTest::gtest_main GTest::gmock ${T_LIBS})
  set_target_properties(${tname} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_DEPENDS)
    add_dependencies(${tname} ${T_DEPENDS})
  endif()
  # A list value would be split on its way through the discovery script, so
  # the extra variable travels as one environment modification.
  set(extra_env)
  list(LENGTH T_ENV env_count)
  if(env_count GREATER 1)
    message(FATAL_ERROR "quillon_add_test(${dir}): one ENV entry at most")
  elseif(env_count EQUAL 1)
    string(REGEX REPLACE "^([^=]+)=(.*)$" "\\1=set:\\2" env_set "${T_ENV}")
    set(extra_env ENVIRONMENT_MODIFICATION "${env_set}")
  endif()
  gtest_discover_tests(${tname} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${extra_env})
endfunction()

# quillon_add_fuzz(<name> [CODEC <target>...] [SOURCES ...] [LIBS ...]): a
# libFuzzer target (with clang, with the benchmarks) bench/fuzz_<name> from
# bench/fuzz/<name>_fuzz.cpp and the reader's code, compiled with coverage
# instrumentation.  A filter's reader comes as its codec library: the fuzz
# target builds that library's own sources (the library itself is built
# without coverage) and links what the library links.  A file reader with no
# special checks plugs into the one driver, bench/fuzz/reader_fuzz.h.  Every
# fuzz target joins fuzz_targets, which builds them all.
# quillon_add_fuzz_seeds(<name> <tests folder> [LIBS ...] [DEPENDS ...]): the
# seed generator fuzz_seeds_<name> from <tests folder>/seeds/*.cpp and the
# tests' fixture code (<tests folder>/*_fixture.cpp), linked and loading what
# the tests do (LIBS and DEPENDS: a module's logic and the module itself, as
# a fixture may export through the built filter); the target
# fuzz_seeds_<name>_corpus runs it, writing bench/seeds/<format>/ of the
# build folder for each fuzz target whose seeds the folder's tests build.
# Answers in <name>_SEEDS (in the caller's scope) the corpus target, or
# nothing for a folder without seed sources or a build without the tests'
# support.
function(quillon_add_fuzz_seeds module dir)
  cmake_parse_arguments(S "" "" "LIBS;DEPENDS" ${ARGN})
  set(${module}_SEEDS "" PARENT_SCOPE)
  file(GLOB seed_sources CONFIGURE_DEPENDS ${dir}/seeds/*.cpp)
  if(NOT QUILLON_BENCH OR NOT QUILLON_TESTS OR NOT seed_sources)
    return()
  endif()
  file(GLOB fixture_sources CONFIGURE_DEPENDS ${dir}/*_fixture.cpp)
  add_executable(fuzz_seeds_${module} ${seed_sources} ${fixture_sources})
  target_include_directories(fuzz_seeds_${module} PRIVATE ${dir} ${CMAKE_SOURCE_DIR}/bench/fuzz)
  target_link_libraries(fuzz_seeds_${module} PRIVATE test_support ${S_LIBS})
  set_target_properties(fuzz_seeds_${module} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(S_DEPENDS)
    add_dependencies(fuzz_seeds_${module} ${S_DEPENDS})
  endif()
  set(stamp ${CMAKE_BINARY_DIR}/bench/seeds/${module}.written)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:fuzz_seeds_${module}> ${CMAKE_BINARY_DIR}/bench/seeds
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS fuzz_seeds_${module}
    COMMENT "Writing the fuzz seeds of ${module}")
  add_custom_target(fuzz_seeds_${module}_corpus DEPENDS ${stamp})
  set(${module}_SEEDS fuzz_seeds_${module}_corpus PARENT_SCOPE)
endfunction()

function(quillon_add_fuzz name)
  cmake_parse_arguments(F "" "SEEDS" "CODEC;SOURCES;LIBS" ${ARGN})
  if(NOT QUILLON_BENCH)
    return()
  endif()
  set(fuzz_dir ${CMAKE_SOURCE_DIR}/bench/fuzz)
  add_dependencies(fuzz_targets fuzz_${name})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # No libFuzzer: the entry point goes into a plain driver (plain_driver.cpp),
    # linked to the codec as built, and the tests run it on its fixed inputs
    # and, where the format has them, on its seeds and their changes.
    add_executable(fuzz_${name} ${fuzz_dir}/${name}_fuzz.cpp ${fuzz_dir}/plain_driver.cpp ${F_SOURCES})
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/filters ${fuzz_dir})
    target_link_libraries(fuzz_${name} PRIVATE quillon_sdk dravel ${F_CODEC} ${F_LIBS})
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    set(seed_arguments)
    if(F_SEEDS)
      add_dependencies(fuzz_${name} ${F_SEEDS})
      set(seed_arguments --seeds ${CMAKE_BINARY_DIR}/bench/seeds/${name})
    endif()
    if(QUILLON_TESTS)
      add_test(NAME FuzzDriver.${name} COMMAND fuzz_${name} ${seed_arguments})
    endif()
    return()
  endif()
  set(sources ${F_SOURCES})
  set(libs)
  set(includes)
  foreach(codec ${F_CODEC})
    get_target_property(codec_sources ${codec} SOURCES)
    get_target_property(codec_dir ${codec} SOURCE_DIR)
    foreach(source ${codec_sources})
      if(NOT IS_ABSOLUTE ${source})
        set(source ${codec_dir}/${source})
      endif()
      list(APPEND sources ${source})
    endforeach()
    list(APPEND libs $<TARGET_PROPERTY:${codec},INTERFACE_LINK_LIBRARIES>)
    list(APPEND includes $<TARGET_PROPERTY:${codec},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  add_executable(fuzz_${name} ${fuzz_dir}/${name}_fuzz.cpp ${sources})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/filters ${fuzz_dir}
                             ${includes})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_${name} PRIVATE quillon_sdk dravel ${libs} ${F_LIBS})
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(F_SEEDS)
    add_dependencies(fuzz_${name} ${F_SEEDS})
  endif()
endfunction()

# quillon_add_bench(<name> <source> [LIBS ...] [DEPENDS ...]): a Google
# Benchmark program bench/<name>, built with the benchmarks only.
function(quillon_add_bench name source)
  cmake_parse_arguments(B "" "" "LIBS;DEPENDS" ${ARGN})
  if(NOT QUILLON_BENCH)
    return()
  endif()
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE QUILLON_BIN_DIR="${QUILLON_BIN_DIR}")
  if(B_DEPENDS)
    add_dependencies(${name} ${B_DEPENDS})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# The modules of the current folder with a row of bench_filters, by their
# <module>_bench_row.h files (checked again at each build, so a new row file
# needs no cmake run by hand).
function(quillon_list_filters_bench_rows)
  file(GLOB rows CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench_row.h)
  list(SORT rows)
  foreach(row ${rows})
    get_filename_component(file ${row} NAME)
    string(REGEX REPLACE "_bench_row\\.h$" "" module ${file})
    set_property(GLOBAL APPEND PROPERTY QUILLON_FILTERS_BENCH ${module})
    set_property(GLOBAL PROPERTY QUILLON_FILTERS_BENCH_ROW_${module} ${row})
  endforeach()
endfunction()

function(quillon_add_module name)
  cmake_parse_arguments(M "BENCH" "KIND;FOLDER"
    "LOGIC;LIBS;CODEC;EXPORTS;TEST_LIBS;TEST_DEPENDS;TEST_ENV;GL_TEST_LIBS;GL_TEST_DEPENDS;FUZZ;BENCH_LIBS" ${ARGN})
  set(base quillon_sdk dravel fennick platform)
  if(M_KIND STREQUAL "tool")
    set(folder Plugins)
    set(extension qlp)
    set(test_prefix tools)
    list(APPEND base tool_common)
  elseif(M_KIND STREQUAL "plugin")
    set(folder Plugins)
    set(extension qlp)
    set(test_prefix plugins)
  elseif(M_KIND STREQUAL "filter")
    set(folder Filters)
    set(extension qlf)
    set(test_prefix filters)
    list(APPEND base filter_common)
  else()
    message(FATAL_ERROR "quillon_add_module(${name}): KIND tool, plugin or filter, not '${M_KIND}'")
  endif()
  if(M_FOLDER)
    set(folder ${M_FOLDER})
  endif()

  if(M_CODEC)
    quillon_add_filter_codec(${name}_codec ${M_CODEC})
    list(PREPEND base ${name}_codec)
  endif()

  set(logic ${M_LOGIC})
  if(NOT logic)
    file(GLOB logic CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/logic/*.cpp)
  endif()
  add_library(${name}_logic STATIC ${logic})
  quillon_plugin_code(${name}_logic)
  target_include_directories(${name}_logic PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${name}_logic PUBLIC ${base} ${M_LIBS})

  set(exports ${M_EXPORTS})
  if(NOT exports)
    set(exports exports.cpp)
  endif()
  quillon_add_plugin(${name} ${folder} ${extension} SOURCES ${exports} LIBS ${name}_logic)

  set(tests ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  quillon_add_test(${tests} NAME test_${test_prefix}_${name}
    LIBS ${name}_logic ${M_TEST_LIBS} ENV ${M_TEST_ENV} DEPENDS ${name} ${M_TEST_DEPENDS})
  quillon_add_test(${tests}/gl NAME test_${test_prefix}_${name}_gl
    LIBS ${M_GL_TEST_LIBS} ENV "ASAN_OPTIONS=detect_leaks=0" DEPENDS ${name} ${M_GL_TEST_DEPENDS})

  if(M_KIND STREQUAL "filter")
    quillon_list_filters_bench_rows()
  endif()

  # Compared as text: if(M_FUZZ) would take a format named "off" (or "no",
  # "n", "ignore") for CMake's false constant and leave it without seeds.
  if(NOT "${M_FUZZ}" STREQUAL "")
    quillon_add_fuzz_seeds(${name} ${tests} LIBS ${name}_logic ${M_TEST_LIBS} DEPENDS ${name} ${M_TEST_DEPENDS})
  endif()
  foreach(fuzz ${M_FUZZ})
    quillon_add_fuzz(${fuzz} CODEC ${name}_codec SEEDS "${${name}_SEEDS}")
  endforeach()
  if(M_BENCH)
    quillon_add_bench(bench_${name} ${CMAKE_SOURCE_DIR}/bench/${name}_bench.cpp
      LIBS ${name}_logic ${M_BENCH_LIBS} DEPENDS ${name})
  endif()
endfunction()
