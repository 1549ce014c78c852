/*
 * Keeps plug-in menu procedures in the order of their command ids: first command plus index, so
 * 1029 in the main table is index 5.
 */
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

const qlmMenuProcRecord* CMenuProcTable::Records() {
    if (procs_.empty()) return nullptr;
    // Stays within the 1000 reserved entries, since Add refuses more, so the array does not move.
    published_.resize(procs_.size());
    for (size_t i = 0; i < procs_.size(); ++i) {
        const tMenuProc& p = procs_[i];
        published_[i] = {p.plugin, p.itemType, p.onLoad, p.unload, p.activate, p.deactivate, p.name.c_str()};
    }
    return published_.data();
}
