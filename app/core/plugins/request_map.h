// The request codes that plug-ins serve, sorted by code: PostSystemRequest
// asks here first and a registered handler answers in place of the built-in
// code.  A code registered twice answers with the handler registered last.
#pragma once
#include <vector>
#include "sdk/procparams.h"

namespace qlm {

class CRequestMap {
public:
    struct Entry {
        DWORD code;
        tSystemRequest handler;
    };

    static constexpr size_t kInitialRoom = 100;

    CRequestMap() { entries_.reserve(kInitialRoom); }

    // Inserts in code order, in front of entries with the same code.
    void Add(DWORD code, tSystemRequest handler);
    // The handler for the code, or NULL.
    tSystemRequest Find(DWORD code) const;

    size_t Count() const { return entries_.size(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace qlm
