// A module that calls into a library (needed.cpp), as a plug-in calls
// tool_common or dravel_ui.
int NeededByTheModule(int value);

extern "C" __attribute__((visibility("default"))) int ModuleEntry(int value) { return NeededByTheModule(value); }
