// The procedure parameter block and the shapes of procedures and requests.
#pragma once
#include "sdk/types.h"
#include "sdk/viewdesc.h"

class CDirect3D;
class tObjectSet;
class tSplines;
class tUndoStack;
class CProcsListSet;
class CFile;
class CDC;

struct tProcParams;

// Every procedure, handler, hook, menu entry, timer and periodic callback.
using tProcedure = DWORD (*)(tProcParams*);

// PostSystemRequest and the handlers plug-ins register for request codes.
// Arguments and result carry pointers, so they are pointer-sized.
using tSystemRequest = uintptr_t (*)(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5);

struct tProcParams {
    DWORD size;  // sizeof(tProcParams)
    CDC* dc;     // overlay painter of the dispatching view
    CDirect3D* engine;
    tObjectSet* objectSet;
    tSplines* splines;
    int* keyFlags;  // MK_ bits of mouse events, key code of key events
    POINT* mousePoint;
    tPOINT* cursorPoint;
    tPOINT* previousPoint;
    tPOINT* pressPoint;
    float* dragValue1;
    float* dragValue2;
    qlmViewDescriptor* view;
    tUndoStack* undoStack;
    tSystemRequest systemRequest;
    tProcedure undoProc;
    tProcedure rbdUndoProc;
    tProcedure undoReleaseProc;
    tProcedure rbdUndoReleaseProc;
    tProcedure createRedoProc;
    tProcedure rbdCreateRedoProc;
    QLModule pluginInstance;
    QLModule hostResources;
    void* app;
    CFile* file;
    int chunkSize;
    int intArg;
    CProcsListSet* procLists;
};
