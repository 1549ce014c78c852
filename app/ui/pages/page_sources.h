// What the pages of the "Attributes and custom properties" sheet work on:
// the scene's objects at the current level, the render engine's materials,
// the plug-in manager's lists and the language table.  The sheet asks for
// them each time a page is set up.
#pragma once
#include <functional>
#include <string>

#include "sdk/types.h"

class CDirect3D;
class CLanguageTable;
class CPluginManager;
class tObjectSet;

struct tPageSources {
    tObjectSet* objects = nullptr;
    int level = 0;   // LV_ value
    DWORD mode = 0;  // CurrentState's mode bits (MODE_PROGRAMMING: expert rendering)
    CDirect3D* engine = nullptr;
    CPluginManager* plugins = nullptr;
    CLanguageTable* language = nullptr;
    std::string helpFile;
};

using tPageSourcesFn = std::function<tPageSources()>;
