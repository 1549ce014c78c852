// Shared pieces of the highstakes tests: the built filter beside the fake
// host, hand-made car files, and answers to the export's two questions.
#pragma once
#include <string>

#include "support/filter_harness.h"

namespace hstest {

using qltest::Bytes;

constexpr const char* kFilterFile = "highstakes.qlf";

// Little-endian words written into a byte buffer at an offset.
void Put32(Bytes& b, size_t at, uint32_t v);
void PutF(Bytes& b, size_t at, float f);
void PutText(Bytes& b, size_t at, const std::string& text);
uint32_t Get32(const Bytes& b, size_t at);
float GetF(const Bytes& b, size_t at);

// A car file laid out by hand: one part "Body" of three vertices and one
// triangle at part position (1, 2, 3), one dummy "HWYN900" at (4, 5, 6),
// two colours.  Tables in the writer's order.
Bytes SmallCarFile(uint32_t version = 0x00101014);

// Queues the game choice: a press on button `buttonId` of dialog 105
// (1050 or 1051; 0 closes it without a button).
void AnswerGame(qltest::ScriptedPrompts& prompts, int buttonId);

}  // namespace hstest
