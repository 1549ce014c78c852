// The count of inputs a fuzz target's reader accepted, for the plain driver
// (plain_driver.cpp), which finds it by name and fails on a seed corpus of
// which the reader accepts no file.  A target with an entry point of its own
// counts an input with ++qlfuzz::AcceptedInputs() when its reader takes it
// whole; reader_fuzz.h counts for the targets that plug into it.
#pragma once

namespace qlfuzz {

// The inputs read whole so far by this process's reader.
inline unsigned& AcceptedInputs() {
    static unsigned count = 0;
    return count;
}

}  // namespace qlfuzz

extern "C" __attribute__((used)) inline unsigned QuillonFuzzAcceptedInputs() { return qlfuzz::AcceptedInputs(); }
