// Installs a scripted prompt backend for the life of a test and restores the
// previous one afterwards. At the end it fails the test for answers nobody asked
// for and for misused answers (see ScriptedBackend::problems).
#pragma once
#include <string>
#include <vector>
#include "platform/scripted.h"

namespace qltest {

class ScriptedPrompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts();
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    platform::ScriptedBackend& backend() { return backend_; }

    // Queue answers.
    ScriptedPrompts& answer(int id);
    ScriptedPrompts& answerFile(std::vector<std::string> paths, int filterIndex = 0);
    ScriptedPrompts& cancelFile();
    ScriptedPrompts& answerFolder(std::string path);
    ScriptedPrompts& answerDialog(platform::ScriptedBackend::DialogAnswer a);

    // Records.
    const std::vector<platform::ScriptedBackend::Message>& messages() const { return backend_.messages(); }
    // Texts of the message boxes shown, in order.
    std::vector<std::string> texts() const;
    const platform::ScriptedBackend::Message* last() const;

    // Leftover answers are expected (the test queued more than it needs).
    void allowUnusedAnswers() { allowUnused_ = true; }

private:
    platform::ScriptedBackend backend_;
    platform::BackendScope scope_;
    bool allowUnused_ = false;
};

}  // namespace qltest
