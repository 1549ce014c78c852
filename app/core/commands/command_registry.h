// CCommandRegistry: what a command id does.  Each entry maps one id or a
// range of ids to its handler and, where the command has them, its enabled
// and checked states.  Entries are searched in the order they were added, so
// a registry reads like the chain of tests it stands for.
#pragma once
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

struct tCommand {
    tCommand() = default;
    // A command with a handler only: always enabled, no check mark.
    tCommand(std::function<void(int id)> handler) : run(std::move(handler)) {}  // NOLINT: implicit on purpose

    std::function<void(int id)> run;
    // Empty: always enabled.
    std::function<bool(int id)> enabled;
    // Empty: the command shows no check mark.
    std::function<bool(int id)> checked;
};

namespace qlm {

class CCommandRegistry {
public:
    // Ids `first` to `last` inclusive; an entry for exactly the same ids is
    // replaced in its place.
    void AddRange(int first, int last, tCommand command);
    void Add(int id, tCommand command) { AddRange(id, id, std::move(command)); }
    // The same command for each id of a list.
    void Add(std::initializer_list<int> ids, const tCommand& command);

    // The first entry holding `id` (NULL when none).
    const tCommand* Find(int id) const;
    bool Handles(int id) const { return Find(id) != nullptr; }
    // False for ids no entry holds.
    bool IsEnabled(int id) const;
    bool IsChecked(int id) const;
    // Runs the handler of `id` whatever its enabled state; false when no
    // entry holds the id.
    bool Run(int id) const;
    // Runs the handler only while the command is enabled; false when no
    // entry holds the id.
    bool RunIfEnabled(int id) const;

    // Every entry in order, with its first and last id.
    template <class F>
    void ForEach(F&& f) const {
        for (const tEntry& e : entries_) f(e.first, e.last, e.command);
    }

private:
    struct tEntry {
        int first = 0;
        int last = 0;
        tCommand command;
    };
    std::vector<tEntry> entries_;
};

}  // namespace qlm
