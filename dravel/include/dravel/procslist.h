// The resident event lists: named procedures with a Pre and a Post entry.
#pragma once
#include <vector>
#include "sdk/eventlists.h"
#include "sdk/procparams.h"

constexpr int PROC_NAME_SIZE = 64;

struct tResidentProc {
    char name[PROC_NAME_SIZE] = {};
    tProcedure pre = nullptr;
    tProcedure post = nullptr;
    tProcedure onAdd = nullptr;     // called with the parameter block when added
    tProcedure onRemove = nullptr;  // called with the parameter block when removed
    QLModule module = nullptr;
};

class QL_API CProcsList {
public:
    // Appends the procedure; a name already in the list gets the new entries
    // in its place.  Runs onAdd(params) when given.  Returns 1.
    int AddProc(const char* name, tProcedure pre, tProcedure post, tProcedure onAdd, tProcedure onRemove,
                tProcParams* params, QLModule module);
    // Removes the procedure of that name (running its onRemove(params));
    // returns 1 when it was there.
    int RemoveProc(const char* name, tProcParams* params);
    // Run the Pre (Post) entries in order; the OR of the results.  A
    // procedure may add or remove entries while the list runs: the run goes
    // over the entries as they were when it began.
    DWORD ProcessPre(tProcParams* params);
    DWORD ProcessPost(tProcParams* params);
    int Count() const { return static_cast<int>(procs_.size()); }
    const tResidentProc* Get(int i) const;
    int Find(const char* name) const;
    void Clear() { procs_.clear(); }

private:
    std::vector<tResidentProc> procs_;
};

class QL_API CProcsListSet {
public:
    CProcsList lists[EVENT_LIST_COUNT];

    // Adds (removes) the procedure in every list whose mask bit is in `mask`
    // (kEventListMask); returns the number of lists touched.
    int AddProc(DWORD mask, const char* name, tProcedure pre, tProcedure post, tProcedure onAdd, tProcedure onRemove,
                tProcParams* params, QLModule module);
    int RemoveProc(DWORD mask, const char* name, tProcParams* params);
    // Removes every procedure of a module from every list.
    void RemoveModule(QLModule module);
    CProcsList* GetList(int i) { return (i >= 0 && i < EVENT_LIST_COUNT) ? &lists[i] : nullptr; }
    DWORD ProcessPre(int list, tProcParams* params);
    DWORD ProcessPost(int list, tProcParams* params);
    void Clear();
};
