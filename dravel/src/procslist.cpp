// Resident event lists.
#include "dravel/procslist.h"

#include <cstdio>
#include <cstring>

// Comparing at most PROC_NAME_SIZE - 1 characters lets an overlong name match the truncated form
// that AddProc stored.
int CProcsList::Find(const char* name) const {
    if (!name) return -1;
    for (size_t i = 0; i < procs_.size(); ++i)
        if (std::strncmp(procs_[i].name, name, PROC_NAME_SIZE - 1) == 0) return static_cast<int>(i);
    return -1;
}

const tResidentProc* CProcsList::Get(int i) const { return (i >= 0 && i < Count()) ? &procs_[i] : nullptr; }

int CProcsList::AddProc(const char* name, tProcedure pre, tProcedure post, tProcedure onAdd, tProcedure onRemove,
                        tProcParams* params, QLModule module) {
    tResidentProc p;
    std::snprintf(p.name, sizeof(p.name), "%s", name ? name : "");
    p.pre = pre;
    p.post = post;
    p.onAdd = onAdd;
    p.onRemove = onRemove;
    p.module = module;
    // Names are unique within a list: an entry with the same name is replaced in place and keeps
    // its position in the running order. onAdd runs once the entry is stored.
    int at = Find(p.name);
    if (at >= 0)
        procs_[at] = p;
    else
        procs_.push_back(p);
    if (onAdd) onAdd(params);
    return 1;
}

int CProcsList::RemoveProc(const char* name, tProcParams* params) {
    int at = Find(name);
    if (at < 0) return 0;
    // The entry is copied and erased before onRemove runs, so the callback sees a list without it
    // and may change the list.
    tResidentProc p = procs_[at];
    procs_.erase(procs_.begin() + at);
    if (p.onRemove) p.onRemove(params);
    return 1;
}

DWORD CProcsList::ProcessPre(tProcParams* params) {
    // Running over a copy lets procedures add or remove entries meanwhile. An added one waits for
    // the next run, and a removed one still runs in this one.
    std::vector<tResidentProc> run = procs_;
    DWORD r = 0;
    for (const tResidentProc& p : run)
        if (p.pre) r |= p.pre(params);
    return r;
}

DWORD CProcsList::ProcessPost(tProcParams* params) {
    std::vector<tResidentProc> run = procs_;
    DWORD r = 0;
    for (const tResidentProc& p : run)
        if (p.post) r |= p.post(params);
    return r;
}

// Registers the procedure in each list whose mask shares a bit with the argument, so onAdd runs
// once per matching list. The return value is the number of lists.
int CProcsListSet::AddProc(DWORD mask, const char* name, tProcedure pre, tProcedure post, tProcedure onAdd,
                           tProcedure onRemove, tProcParams* params, QLModule module) {
    int n = 0;
    for (int i = 0; i < EVENT_LIST_COUNT; ++i)
        if (kEventListMask[i] & mask) n += lists[i].AddProc(name, pre, post, onAdd, onRemove, params, module);
    return n;
}

int CProcsListSet::RemoveProc(DWORD mask, const char* name, tProcParams* params) {
    int n = 0;
    for (int i = 0; i < EVENT_LIST_COUNT; ++i)
        if (kEventListMask[i] & mask) n += lists[i].RemoveProc(name, params);
    return n;
}

// Going backwards keeps the lower indices right while entries are erased. Here onRemove receives
// null params.
void CProcsListSet::RemoveModule(QLModule module) {
    for (CProcsList& l : lists)
        for (int i = l.Count() - 1; i >= 0; --i)
            if (l.Get(i)->module == module) {
                char name[PROC_NAME_SIZE];
                std::memcpy(name, l.Get(i)->name, sizeof(name));
                l.RemoveProc(name, nullptr);
            }
}

DWORD CProcsListSet::ProcessPre(int list, tProcParams* params) {
    CProcsList* l = GetList(list);
    return l ? l->ProcessPre(params) : 0;
}

DWORD CProcsListSet::ProcessPost(int list, tProcParams* params) {
    CProcsList* l = GetList(list);
    return l ? l->ProcessPost(params) : 0;
}

void CProcsListSet::Clear() {
    for (CProcsList& l : lists) l.Clear();
}
