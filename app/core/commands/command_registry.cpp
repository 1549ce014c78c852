/*
 * Keeps an ordered list of id ranges and answers questions about a command by scanning it from the
 * front. Each lookup goes through Find, so where ranges overlap the earlier entry decides. A
 * pointer from Find reaches into the list and may not survive a later AddRange.
 */
#include "core/commands/command_registry.h"

#include <utility>

using qlm::CCommandRegistry;

void CCommandRegistry::AddRange(int first, int last, tCommand command) {
    for (tEntry& e : entries_) {
        if (e.first == first && e.last == last) {
            e.command = std::move(command);
            return;
        }
    }
    entries_.push_back({first, last, std::move(command)});
}

void CCommandRegistry::Add(std::initializer_list<int> ids, const tCommand& command) {
    for (int id : ids) AddRange(id, id, command);
}

const tCommand* CCommandRegistry::Find(int id) const {
    // With 100 to 199 added first, a later entry for 150 alone is not reached.
    for (const tEntry& e : entries_)
        if (id >= e.first && id <= e.last) return &e.command;
    return nullptr;
}

bool CCommandRegistry::IsEnabled(int id) const {
    const tCommand* c = Find(id);
    if (!c) return false;
    return !c->enabled || c->enabled(id);
}

bool CCommandRegistry::IsChecked(int id) const {
    const tCommand* c = Find(id);
    return c && c->checked && c->checked(id);
}

bool CCommandRegistry::Run(int id) const {
    const tCommand* c = Find(id);
    if (!c) return false;
    if (c->run) c->run(id);
    return true;
}

bool CCommandRegistry::RunIfEnabled(int id) const {
    const tCommand* c = Find(id);
    if (!c) return false;
    if (c->run && (!c->enabled || c->enabled(id))) c->run(id);
    return true;
}
