// The ways an export's file can fail to be written, as one table for every
// filter's test:
//   - a folder nobody may write (mode 0555; for root, whom mode bits do not
//     stop, /sys, where no one may create a file);
//   - a directory where the file should be;
//   - a write cut short, as on a full disk (the file size limit set below
//     the file's size while the export runs).
// Each case checks that the export answers 0, shows one filter message (as
// its last box) holding the filter's own reason followed by the system's,
// leaves the old file as it was and no temporary file beside it.
//
//   qltest::ExpectWriteFailuresReported(host.prompts(), "car.4ds",
//       "invalid file attributes or share violation.",
//       [&](const std::string& path) { return host.exportFile(path); });
#pragma once
#include <functional>
#include <string>

#include "sdk/types.h"
#include "support/scripted_prompts.h"

namespace qltest {

void ExpectWriteFailuresReported(ScriptedPrompts& prompts, const std::string& fileName, const std::string& reason,
                                 const std::function<DWORD(const std::string& path)>& exportTo);

}  // namespace qltest
