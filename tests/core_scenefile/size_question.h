// A scene file read past a memory budget with the size question answered in
// code: the estimates the question was asked with, and the read's result.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "core/scenefile/scene_estimate.h"
#include "core/scenefile/scene_file.h"
#include "platform/scripted.h"
#include "scene_fixtures.h"

namespace fx {

struct AskedRead {
    tSceneFileResult result;
    std::vector<qlm::tSceneEstimate> asked;
    size_t boxes = 0;  // message boxes the read showed
};

// Reads `file` into `into` with `context` and a budget of `budget` bytes,
// answering every size question with `answer`; boxes go to scripted prompts.
inline AskedRead ReadAsking(const std::vector<uint8_t>& file, Scene& into, tSceneFileContext context, uint64_t budget,
                            bool answer) {
    AskedRead read;
    context.memoryBudget = budget;
    context.confirmSize = [&read, answer](const qlm::tSceneEstimate& e) {
        read.asked.push_back(e);
        return answer;
    };
    platform::ScriptedBackend prompts;
    platform::BackendScope scope(&prompts);
    read.result = ReadSceneBytes(file, into.Targets(), context);
    read.boxes = prompts.messages().size();
    return read;
}

}  // namespace fx
