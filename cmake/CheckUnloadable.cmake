# Fails the build when a plug-in could not be unloaded by dlclose.
execute_process(COMMAND readelf -sW ${FILE} OUTPUT_VARIABLE syms)
if(syms MATCHES " UNIQUE ")
  message(FATAL_ERROR "${FILE} has STB_GNU_UNIQUE symbols and would never unload")
endif()
execute_process(COMMAND readelf -dW ${FILE} OUTPUT_VARIABLE dyn)
if(dyn MATCHES "NODELETE")
  message(FATAL_ERROR "${FILE} is marked NODELETE and would never unload")
endif()
