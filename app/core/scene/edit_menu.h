// The texts of the Edit menu's Undo and Redo items.
#pragma once
#include <string>
#include "core/scene/scene_frame.h"

// "<label> <name>\tCtrl-Z", enabled; without a name (NULL) "<label> \tCtrl-Z", greyed.
tEditMenuItem UndoMenuItem(const std::string& label, const char* undoName);
// "<label> <name>\tCtrl-Y|X", enabled; without a name "<label> \tCtrl-Y|X", greyed.
tEditMenuItem RedoMenuItem(const std::string& label, const char* redoName);
