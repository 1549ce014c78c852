// What a format reader gives back: the file it read, or why it refused the
// bytes.  Every reader answers with this one result.
//
//   filterkit::ReadResult<game::File> Read(std::span<const uint8_t> bytes);
//
// `error` is a refusal's reason, shown as the second text of the filter's
// message; a format whose refusals have a headline of their own sets `what`
// too.  A format that tells kinds of answer apart (a file of another game, a
// read stopped on purpose, a file cut short but kept) names them in an enum
// of its own and passes it as `Kind`; its value-initialised member (0) is the
// plain case.  `notes` are what an accepted file lost or the read skipped,
// one line each, in the order met.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace filterkit {

// The kind of a format that tells none apart.
enum class PlainRead { plain };

template <class File, class Kind = PlainRead>
struct ReadResult {
    bool ok = false;
    std::string what;   // the headline of a refusal, when the format has none of its own
    std::string error;  // why the file was refused
    Kind kind{};
    std::vector<std::string> notes;
    File file;
};

// A refusal with its reason (and the format's kind).
template <class File, class Kind = PlainRead>
ReadResult<File, Kind> Refuse(std::string error, Kind kind = Kind{}) {
    ReadResult<File, Kind> result;
    result.error = std::move(error);
    result.kind = kind;
    return result;
}

// A refusal with a headline of the format's own and its reason.
template <class File, class Kind = PlainRead>
ReadResult<File, Kind> RefuseWithHeadline(std::string what, std::string error) {
    ReadResult<File, Kind> result = Refuse<File, Kind>(std::move(error));
    result.what = std::move(what);
    return result;
}

// The notes as one text, a line each, for one message.
inline std::string JoinedNotes(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& note : notes) {
        if (!text.empty()) text += "\n";
        text += note;
    }
    return text;
}

// A step's refusal kept in `error` unless it holds a first reason already:
// what goes wrong after a first fault mostly follows from it, so later
// reasons are dropped.  Answers false, for `return filterkit::Fail(error,
// "...");` in the steps of a reader or a writer.
inline bool Fail(std::string& error, std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
}

// The first reason a reader's steps gave for refusing the bytes (as `Fail`
// above keeps it), for `return reason.Fail("...");`.
struct FirstReason {
    std::string text;

    bool Fail(std::string why) { return filterkit::Fail(text, std::move(why)); }
};

}  // namespace filterkit
