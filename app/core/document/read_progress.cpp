/*
 * Holds back the progress dialog until a read has lasted one second, then passes steps to the
 * frame.
 */
#include "core/document/read_progress.h"

#include "dravel/paths.h"

namespace qlm {

namespace {

// A read shorter than this shows nothing.
constexpr std::chrono::milliseconds kQuietTime{1000};

}  // namespace

CReadProgress::CReadProgress(IDocumentFrame& frame, const std::string& path)
    : frame_(frame),
      text_("Reading \"" + std::string(GetFileNamePart(path)) + "\"..."),
      start_(std::chrono::steady_clock::now()) {}

bool CReadProgress::Step(uint64_t done, uint64_t total) {
    // Tested only while nothing shows; End leaves start_ alone, so a Step after it reopens the
    // dialog without a new wait.
    if (!shown_ && std::chrono::steady_clock::now() - start_ < kQuietTime) return true;
    shown_ = true;
    return frame_.ShowProgress(text_, done, total);
}

void CReadProgress::End() {
    if (!shown_) return;
    shown_ = false;
    frame_.EndProgress();
}

}  // namespace qlm
