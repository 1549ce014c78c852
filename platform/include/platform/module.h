// Loading shared modules (plug-ins, the program itself) and looking up exports.
#pragma once
#include <string>
#include "sdk/types.h"

namespace platform {

// Loads a module by absolute path, binding every symbol now and keeping its
// symbols local. Relative paths are refused. Null on failure, with the reason
// in `error`.
QL_API QLModule loadModule(const std::string& absolutePath, std::string& error);
// The same, for a caller that wants no reason.
QL_API QLModule loadModule(const std::string& absolutePath);
// An export of the module, or null.
QL_API void* moduleExport(QLModule module, const char* name);
// Drops one reference; the module unloads when none is left. False on
// failure, with the reason in `error`.
QL_API bool unloadModule(QLModule module, std::string& error);
// The same, for a caller that wants no reason.
QL_API bool unloadModule(QLModule module);
// The program's own module: its exports are found by name as a plug-in's are.
QL_API QLModule programModule();
// The file a module was loaded from (empty for the program or a null handle).
QL_API std::string modulePath(QLModule module);
// Whether the file is loaded in this process now (a test that it really unloaded).
QL_API bool isModuleLoaded(const std::string& absolutePath);

template <typename F>
F moduleExportAs(QLModule module, const char* name) {
    return reinterpret_cast<F>(moduleExport(module, name));
}

}  // namespace platform
