// What the tests of tool plug-ins share: a procedure's handler set bound
// from a loaded module's exports the way the procedure loader binds it,
// small objects built in code and the editor modes a tool reads.
#pragma once
#include <initializer_list>
#include <string>

#include "dravel/object.h"
#include "sdk/procsset.h"

namespace qltest {

// P + each handler suffix, then P + "CustomCursors" (after GetProcsAmount,
// which records the module).  Both module slots are the module.
qlmProcsSet BindToolProcedure(QLModule module, const std::string& proc, intptr_t ownerId);
// How many of the set's handler slots (the buttons, the moves, Pre/PostMode,
// OnKey and OnHelp) are bound.
int BoundHandlerCount(const qlmProcsSet& set);

// An object with one vertex per point (normal +z), frame the identity.
tObject MakePointsObject(const char* name, std::initializer_list<tPOINT> points);
// The same with a triangle per three points.
tObject MakeMeshObject(const char* name, std::initializer_list<tPOINT> points);

// Switches the selected mode (MODE_SELECTED of CurrentState) on or off,
// the other mode bits as they are.
void SetSelectedMode(bool on);

}  // namespace qltest
