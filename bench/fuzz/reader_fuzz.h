// One libFuzzer driver for every file reader.  A reader plugs in with one
// line in its fuzz source:
//
//   QL_READER_FUZZ(game::ReadFile, game::WriteFile)   // a format that is also written
//   QL_READER_FUZZ(game::ReadFile)                    // a format that is only read
//
// The reader takes the bytes (std::span<const uint8_t>) and answers either
// the format's ReadResult (filtercommon/read_result.h), or any struct of the
// same shape with `ok` and `error`, whose records are its `file` when it is
// ok; or an optional-like value: its records, nullopt (or null) for bytes
// it refuses.  The writer takes the records and fills the bytes in one of
// the codecs' shapes:
//   bool(const Records&, std::vector<uint8_t>& bytes, std::string& error)
//   bool(const Records&, std::vector<uint8_t>& bytes)
//   std::vector<uint8_t>(const Records&)
// false for records it refuses.  A target that must do more than call the
// codec (split its input, answer a question, check what was read) writes a
// reader of its own in one of these shapes.
//
// The reader runs on every input (the sanitizers watch it).  With a writer,
// every input read is written; what was written must read again, and
// writing that again must give the same bytes: reader and writer agree.
// The inputs the reader accepts are counted (accepted_inputs.h), so that the
// plain driver can tell its seed files reach the reader's accept path.
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>
#include "accepted_inputs.h"

namespace qlfuzz {

// An answer of the ReadResult's shape.
template <class Answer>
concept ReadResultShaped = requires(const Answer& answer) {
    { answer.ok } -> std::convertible_to<bool>;
    answer.error;
};

template <class Answer>
bool Accepted(const Answer& answer) {
    if constexpr (ReadResultShaped<Answer>) {
        return answer.ok;
    } else {
        return bool(answer);
    }
}

template <class Answer>
const auto& RecordsOf(const Answer& answer) {
    if constexpr (ReadResultShaped<Answer>) {
        return answer.file;
    } else {
        return *answer;
    }
}

template <class Write, class Records>
bool WriteRecords(Write& write, const Records& records, std::vector<uint8_t>& bytes) {
    if constexpr (std::is_invocable_v<Write&, const Records&, std::vector<uint8_t>&, std::string&>) {
        std::string error;
        return write(records, bytes, error);
    } else if constexpr (std::is_invocable_v<Write&, const Records&, std::vector<uint8_t>&>) {
        return write(records, bytes);
    } else {
        bytes = write(records);
        return true;
    }
}

template <typename Read>
int Run(std::span<const uint8_t> bytes, Read read) {
    if (Accepted(read(bytes))) ++AcceptedInputs();
    return 0;
}

template <typename Read, typename Write>
int Run(std::span<const uint8_t> bytes, Read read, Write write) {
    const auto first = read(bytes);
    if (!Accepted(first)) return 0;
    ++AcceptedInputs();
    std::vector<uint8_t> written;
    if (!WriteRecords(write, RecordsOf(first), written)) return 0;
    const auto again = read(std::span<const uint8_t>(written));
    if (!Accepted(again)) __builtin_trap();  // the reader refuses what the writer wrote
    std::vector<uint8_t> rewritten;
    if (!WriteRecords(write, RecordsOf(again), rewritten) || rewritten != written)
        __builtin_trap();  // something changed on the way
    return 0;
}

}  // namespace qlfuzz

// The reader is called by name, so an overloaded reader or one with
// defaulted arguments after the bytes plugs in as well.
#define QL_READER_FUZZ(read, ...)                                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                        \
        auto byName = [](std::span<const uint8_t> bytes) { return read(bytes); };                    \
        return qlfuzz::Run(std::span<const uint8_t>(data, size), byName __VA_OPT__(, ) __VA_ARGS__); \
    }
