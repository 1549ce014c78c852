// The eight arguments of Import and Export, held by the filter's dialogs.
#pragma once
#include <string>

#include "sdk/plugin.h"

class QWidget;
class tObjectSet;
class tUnDataSet;
class CDirect3D;

namespace midtown {

struct FilterArgs {
    std::string path;
    QWidget* frame = nullptr;
    tObjectSet* objects = nullptr;
    tUnDataSet* unrecognized = nullptr;
    CDirect3D* engine = nullptr;
    tSystemRequest request = nullptr;
    QLModule hostResources = nullptr;
    QLModule module = nullptr;
};

}  // namespace midtown
