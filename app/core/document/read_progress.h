// The sign of life of a long read: nothing shows for its first second;
// after that the main window shows a progress dialog with Cancel until the
// read ends or a question comes.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include "core/document/document_frame.h"

namespace qlm {

class CReadProgress {
public:
    // `path`: the file being read, named in the dialog.
    CReadProgress(IDocumentFrame& frame, const std::string& path);
    ~CReadProgress() { End(); }
    CReadProgress(const CReadProgress&) = delete;
    CReadProgress& operator=(const CReadProgress&) = delete;

    // `done` of `total` bytes; false once the user cancelled.
    bool Step(uint64_t done, uint64_t total);
    // Closes the dialog (before a question, and when the read ends).
    void End();

private:
    IDocumentFrame& frame_;
    std::string text_;
    std::chrono::steady_clock::time_point start_;
    bool shown_ = false;
};

}  // namespace qlm
