/*
 * Runs an export callback against a table of targets that cannot be written, and checks each time
 * that it answers 0, shows one filter error and leaves no temporary file behind. Cases builds the
 * table inside a TempFiles folder, and ExpectWriteFailuresReported walks it, wrapping the export
 * in a FileSizeLimit for the case that asks for one. That limit and the signal handler belong to
 * the whole process, so they are held only while the export runs and are put back before the
 * results are read.
 */
#include "support/write_failures.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "dravel/atomic_file.h"
#include "support/filter_harness.h"

namespace qltest {
namespace {

namespace fs = std::filesystem;

const Bytes kOld{1, 2, 3};

// Writes past a few bytes fail with EFBIG while it lives.
class FileSizeLimit {
public:
    FileSizeLimit() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Crossing the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored the write returns an error instead, which the export can report.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        // Only the soft limit drops to 8 bytes. The hard limit keeps its saved value, so the
        // destructor can raise the soft one again without privileges.
        small.rlim_cur = 8;
        active_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    // The limit goes back first, so SIGXFSZ stays ignored for as long as the small limit is in
    // force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    bool active() const { return active_; }

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
    bool active_ = false;
};

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    // With an error code passed in, a folder that cannot be opened gives an empty range instead of
    // an exception, and the list comes back empty.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (IsAtomicTemporaryName(entry.path().filename().string())) found.push_back(entry.path().string());
    return found;
}

struct Case {
    std::string what;
    std::string target;
    std::string systemReason;  // the start of the atomic writer's error
    bool keepsOldFile = false;
    bool limitFileSize = false;
};

std::vector<Case> Cases(const TempFiles& files, const std::string& fileName) {
    std::vector<Case> cases;
    if (::geteuid() != 0) {
        fs::create_directories(files.path("locked"));
        // The old file has to be written before the folder loses its write bit, as nothing can be
        // created in it afterwards.
        const std::string target = files.write("locked/" + fileName, kOld);
        ::chmod(files.path("locked").c_str(), 0555);
        cases.push_back({"a read-only folder", target, "Cannot create a file beside", true});
    } else if (fs::is_directory("/sys")) {
        cases.push_back({"a folder no one may write", "/sys/" + fileName, "Cannot create a file beside"});
    }
    // The directory takes the very name the export wants, so the writer is expected to get as far
    // as replacing the target and to fail there.
    fs::create_directories(files.path("in the way/" + fileName));
    cases.push_back({"a directory in the way", files.path("in the way/" + fileName), "Cannot replace"});
    fs::create_directories(files.path("full"));
    cases.push_back({"a write cut short", files.write("full/" + fileName, kOld), "Cannot write", true, true});
    return cases;
}

}  // namespace

void ExpectWriteFailuresReported(ScriptedPrompts& prompts, const std::string& fileName, const std::string& reason,
                                 const std::function<DWORD(const std::string& path)>& exportTo) {
    TempFiles files;
    for (const Case& c : Cases(files, fileName)) {
        SCOPED_TRACE(c.what);
        // The prompts are shared by all cases, so only messages from this index on belong to the
        // current one.
        const size_t shown = prompts.messages().size();
        DWORD result = 0;
        {
            // Lives in this inner block alone, so the limit is lifted before the checks read files
            // or anything is printed about them.
            std::optional<FileSizeLimit> limit;
            if (c.limitFileSize) limit.emplace();
            if (limit && !limit->active()) {
                ADD_FAILURE() << "the file size limit could not be set";
                continue;
            }
            result = exportTo(c.target);
        }
        EXPECT_EQ(result, 0u);
        // Questions on the way (a filter may ask some) are not counted.
        size_t errors = 0;
        for (size_t i = shown; i < prompts.messages().size(); ++i)
            if (prompts.messages()[i].text.find("\nPossible caused by: ") != std::string::npos) ++errors;
        // Must be an ASSERT: it leaves the function on failure, so back() below is reached only
        // when there is a message.
        ASSERT_EQ(errors, 1u);
        const std::string& text = prompts.messages().back().text;
        // The two reasons must stand on consecutive lines. With the reason "R" and a write cut
        // short, the text has to contain "Possible caused by: R", a line break, then "Cannot
        // write".
        EXPECT_NE(text.find("Possible caused by: " + reason + "\n" + c.systemReason), std::string::npos) << text;
        const std::string folder = fs::path(c.target).parent_path().string();
        if (c.keepsOldFile) {
            EXPECT_EQ(ReadAll(c.target), kOld);
        }
        // True for the directory in the way: it must still be a directory, with nothing put inside
        // it.
        if (fs::is_directory(c.target)) {
            EXPECT_TRUE(fs::is_empty(c.target));
        }
        EXPECT_TRUE(Temporaries(folder).empty());
    }
    ::chmod(files.path("locked").c_str(), 0755);
}

}  // namespace qltest
