// The tables of plug-in menu procedures: one record per main-menu item
// (commands 1024-2023) and, in a second table, per pop-up item (2024-3023).
#pragma once
#include <string>
#include <vector>

#include "sdk/plugin.h"
#include "sdk/procparams.h"

constexpr int MAINMENU_COMMAND_FIRST = 1024;
constexpr int POPUPMENU_COMMAND_FIRST = 2024;
constexpr int MENU_PROC_CAPACITY = 1000;

struct tMenuProc {
    int plugin = -1;     // index in the plug-in manager's records
    DWORD itemType = 0;  // MI_COMMAND or MI_CHECK
    tProcedure onLoad = nullptr;
    tProcedure unload = nullptr;
    tProcedure activate = nullptr;
    tProcedure deactivate = nullptr;
    std::string name;  // the validated procedure name, prefix of the entries
};

namespace qlm {

class CMenuProcTable {
public:
    explicit CMenuProcTable(int firstCommand) : firstCommand_(firstCommand) {
        procs_.reserve(MENU_PROC_CAPACITY);
        published_.reserve(MENU_PROC_CAPACITY);
    }

    int FirstCommand() const { return firstCommand_; }
    int Count() const { return static_cast<int>(procs_.size()); }
    bool Full() const { return Count() >= MENU_PROC_CAPACITY; }
    // The command id the next record gets.
    int NextCommand() const { return firstCommand_ + Count(); }
    // Appends a record; its index, or -1 when the table is full.
    int Add(const tMenuProc& proc);
    tMenuProc* At(int index);
    // The records as one array of C records (SR_GET_MENU_PROCS), copied
    // now, their names pointing into the table; NULL when there are none.
    // The array stays where it is for the table's life.
    const qlmMenuProcRecord* Records();
    // The record of a command id, or NULL.
    tMenuProc* Find(int command) { return At(command - firstCommand_); }
    void Clear() { procs_.clear(); }

private:
    int firstCommand_;
    std::vector<tMenuProc> procs_;
    std::vector<qlmMenuProcRecord> published_;  // Records()
};

}  // namespace qlm
