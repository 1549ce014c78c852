#include "core/loader/menu_procs.h"

using qlm::CMenuProcTable;

int CMenuProcTable::Add(const tMenuProc& proc) {
    if (Full()) return -1;
    procs_.push_back(proc);
    return Count() - 1;
}

tMenuProc* CMenuProcTable::At(int index) {
    return index >= 0 && index < Count() ? &procs_[static_cast<size_t>(index)] : nullptr;
}
