# quillon_plugin_code(<target>): plug-in code, a module or a library linked
# into one: position independent, no unique symbols (they would keep the
# module from unloading; only GCC makes them, and only GCC knows the switch).
function(quillon_plugin_code target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
endfunction()

# quillon_add_plugin(<name> <folder> <extension> SOURCES ... [LIBS ...])
#
# Builds a plug-in module named <name>.<extension> (no "lib" prefix) into
# <folder> of the program folder (DedErovu, Filters or Plugins).  Plug-ins must
# really unload with dlclose: no STB_GNU_UNIQUE symbols, nothing hidden leaks
# into the dynamic table, and the build checks the result with readelf.
# A plug-in with bars, dialogs or settings pages adds LIBS dravel_ui (Dravel's
# controls); a class of its own with Q_OBJECT also needs AUTOMOC on the target.
function(quillon_add_plugin name folder extension)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX ".${extension}"
    LIBRARY_OUTPUT_DIRECTORY ${QUILLON_BIN_DIR}/${folder})
  quillon_plugin_code(${name})
  target_link_libraries(${name} PRIVATE quillon_sdk dravel fennick platform ${P_LIBS})
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${name}>
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckUnloadable.cmake
    VERBATIM)
endfunction()
