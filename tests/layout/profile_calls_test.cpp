// The program reads and writes its own profile values through its list of
// profile entries (app/core/settings/program_profile.*): outside it, only the
// owners of the entries whose keys are made at run time (the bars' sections,
// the recent files) call the profile's value functions themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = QUILLON_SOURCE_DIR;

const std::set<std::string> kOwners = {
    "app/core/settings/program_profile.cpp",
    "app/ui/frame/bar_layout.cpp",
    "app/ui/frame/recent_files.cpp",
};

TEST(Layout, TheProgramReadsAndWritesItsProfileValuesThroughItsEntryList) {
    const std::regex call(R"(\b(GetProfile(Int|String|Binary)|WriteProfile(Int|String|Binary))\s*\()");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / "app")) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        const std::string file = fs::relative(path, kSourceDir).string();
        if (kOwners.contains(file)) continue;
        std::ifstream in(path, std::ios::binary);
        int line = 0;
        for (std::string text; std::getline(in, text);) {
            ++line;
            // The list's own functions are named ReadProfile* and WriteProfile*
            // too; a call of the profile's goes through `.` or `->`.
            std::smatch m;
            if (text.find("Profile") != std::string::npos && std::regex_search(text, m, call) && m.position(0) > 0) {
                const char before = text[static_cast<size_t>(m.position(0)) - 1];
                const bool member = before == '.' || (before == '>' && m.position(0) > 1 &&
                                                      text[static_cast<size_t>(m.position(0)) - 2] == '-');
                if (member) found.push_back(file + ":" + std::to_string(line) + " " + text);
            }
        }
    }
    EXPECT_TRUE(found.empty()) << [&] {
        std::string all;
        for (const std::string& f : found) all += f + "\n";
        return all;
    }();
}

}  // namespace
