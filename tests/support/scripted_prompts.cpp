/*
 * Feeds queued answers to a ScriptedBackend that a BackendScope keeps installed while the object
 * lives. The queuing methods return the object itself so that a test can chain them, and the
 * destructor turns what the backend recorded into test failures. Allowing unused answers silences
 * only the leftover check; recorded problems are still reported.
 */
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace qltest {

// The scope takes the backend's address, so backend_ must stay declared before scope_: it is then
// built first and destroyed last.
ScriptedPrompts::ScriptedPrompts() : scope_(&backend_) {}

ScriptedPrompts::~ScriptedPrompts() {
    for (const std::string& p : backend_.problems()) ADD_FAILURE() << "scripted prompts: " << p;
    if (!allowUnused_ && backend_.unusedAnswers() != 0)
        ADD_FAILURE() << "scripted prompts: " << backend_.unusedAnswers() << " queued answer(s) never asked for";
}

ScriptedPrompts& ScriptedPrompts::answer(int id) {
    backend_.answerMessage(id);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerFile(std::vector<std::string> paths, int filterIndex) {
    platform::FileDialogResult r;
    r.accepted = true;
    r.paths = std::move(paths);
    r.filterIndex = filterIndex;
    backend_.answerFileDialog(std::move(r));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::cancelFile() {
    backend_.answerFileDialog({});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerFolder(std::string path) {
    backend_.answerFolderDialog({true, std::move(path)});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerDialog(platform::ScriptedBackend::DialogAnswer a) {
    backend_.answerDialog(std::move(a));
    return *this;
}

std::vector<std::string> ScriptedPrompts::texts() const {
    std::vector<std::string> out;
    for (const auto& m : backend_.messages()) out.push_back(m.text);
    return out;
}

const platform::ScriptedBackend::Message* ScriptedPrompts::last() const {
    return backend_.messages().empty() ? nullptr : &backend_.messages().back();
}

}  // namespace qltest
