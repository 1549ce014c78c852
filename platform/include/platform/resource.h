// Resources of a plug-in module.
//
// A plug-in's resources are Qt resources compiled into the module under the
// prefix "/<module file name without its extension>"; resource `id` is the
// file named by the id in decimal there (":/sightline/106" for resource 106 of
// sightline.qlp).  Loading the module registers them, unloading removes them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "sdk/types.h"

namespace platform {

// The Qt resource path of resource `id` of the module; empty for a null
// module or one loaded from no file (the program itself).
QL_API std::string moduleResourcePath(QLModule module, int id);
// Reads the resource into `bytes`; false when the module has no such resource.
QL_API bool readModuleResource(QLModule module, int id, std::vector<uint8_t>& bytes);

}  // namespace platform
