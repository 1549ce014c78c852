# The build's sanitizer and link flags, for the tree and for the link check
# (cmake/linkcheck/), which builds against the same rules.
#
# Every module (.qlp, .qlf) and shared library links everything it calls
# (-z defs): a module that calls into a library it does not link fails to
# link, instead of building and failing only when the program loads it
# ("undefined symbol").  A module adds what it calls to LIBS of its
# quillon_add_module or quillon_add_plugin call.
#
# With QUILLON_SANITIZE the sanitizer runtime is linked into every binary,
# shared objects too: g++ links its shared runtime (libasan, libubsan) for
# -fsanitize on the link line, so the runtime's symbols are defined there as
# well.  clang puts its runtime into the executable alone, so a sanitized
# clang build leaves the shared objects' sanitizer symbols to the program and
# goes without -z defs; every other build (the g++ test build, Release, the
# clang fuzz build, whose sanitized code is the fuzz executables alone)
# checks it.
if(QUILLON_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# QUILLON_LINK_DEFS says whether this build checks it (the test
# Link.AModuleWithoutItsLibraryFailsToLink runs then).
set(QUILLON_LINK_DEFS OFF)
if(NOT (QUILLON_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
  set(QUILLON_LINK_DEFS ON)
  string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-z,defs")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,defs")
endif()
