/*
 * Loads, queries and unloads shared objects through the dl functions. A file has to pass
 * checkModuleFile before dlopen sees it, and failures come back as text in error.
 */
#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>

#include "platform/module_file.h"

namespace platform {
namespace {

std::string dlText(const char* fallback) {
    // dlerror clears the message as it returns it, so it is called once and the text is copied.
    const char* e = dlerror();
    return e ? std::string(e) : std::string(fallback);
}

}  // namespace

QLModule loadModule(const std::string& absolutePath, std::string& error) {
    if (absolutePath.empty() || absolutePath.front() != '/') {
        error = "not an absolute path: \"" + absolutePath + "\"";
        return nullptr;
    }
    // dlopen maps the file as it is: a library cut short would fault the
    // process, so the file is checked first.
    std::string problem = checkModuleFile(absolutePath);
    if (!problem.empty()) {
        error = problem;
        return nullptr;
    }
    // Drops any older message, so that the text read after a failure belongs to this call.
    dlerror();
    // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_LOCAL keeps the
    // module's symbols out of the lookups of others.
    QLModule handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) error = dlText("cannot load the module");
    return handle;
}

QLModule loadModule(const std::string& absolutePath) {
    std::string error;
    return loadModule(absolutePath, error);
}

void* moduleExport(QLModule module, const char* name) {
    if (!module || !name) return nullptr;
    return dlsym(module, name);
}

bool unloadModule(QLModule module, std::string& error) {
    if (!module) {
        error = "no module";
        return false;
    }
    dlerror();
    if (dlclose(module) != 0) {
        error = dlText("cannot unload the module");
        return false;
    }
    return true;
}

bool unloadModule(QLModule module) {
    std::string error;
    return unloadModule(module, error);
}

QLModule programModule() { return dlopen(nullptr, RTLD_NOW); }

std::string modulePath(QLModule module) {
    link_map* map = nullptr;
    if (!module || dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
    return map->l_name;
}

bool isModuleLoaded(const std::string& absolutePath) {
    if (absolutePath.empty() || absolutePath.front() != '/') return false;
    // RTLD_NOLOAD finds only what is already loaded, but a hit adds a reference, which the dlclose
    // below gives back.
    void* handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    dlclose(handle);
    return true;
}

}  // namespace platform
