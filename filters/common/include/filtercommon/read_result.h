// What a format reader gives back: the file it read, or why it refused the
// bytes.  Readers whose refusals need more than one text keep a result of
// their own.
#pragma once
#include <string>

namespace filterkit {

template <class File>
struct ReadResult {
    bool ok = false;
    std::string error;  // why the file was refused
    File file;
};

}  // namespace filterkit
