# A module that calls into a library it does not link fails to link: builds
# the two modules of cmake/linkcheck/ under the tree's link flags
# (QuillonLinkFlags.cmake) and fails unless the one that links its library
# builds and the one that does not fails with an undefined reference.
#
# cmake -DBUILD=<folder> -DCXX=<compiler> -DSANITIZE=<ON|OFF> [-DLAUNCHER=<ccache>]
#       -P CheckMissingLibrary.cmake
file(REMOVE_RECURSE ${BUILD})
set(launcher)
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/linkcheck -B ${BUILD} -DCMAKE_CXX_COMPILER=${CXX}
          -DQUILLON_SANITIZE=${SANITIZE} ${launcher}
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "The link check does not configure:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target complete
  RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "A module that links its library does not build:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target incomplete
  RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(built EQUAL 0)
  message(FATAL_ERROR "A module that calls into a library it does not link built: the modules' link flags "
                      "leave undefined symbols for the program to find at load time")
endif()
if(NOT out MATCHES "undefined (reference|symbol)[^\n]*NeededByTheModule")
  message(FATAL_ERROR "A module without its library failed to link, but not for the missing symbol:\n${out}")
endif()
message(STATUS "A module without its library fails to link")
