// The platform libraries sit at the bottom of the tree: the shared libraries
// they need at run time may be the system's and Qt's, and each other, but
// none of the libraries built above them (dravel, fennick, their UI parts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The NEEDED entries of a shared library's dynamic section, as readelf prints
// them ("Shared library: [libc.so.6]").
std::vector<std::string> NeededLibraries(const std::string& path, bool& ran) {
    std::vector<std::string> needed;
    const std::string command = "LC_ALL=C readelf -d --wide '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ran = pipe != nullptr;
    if (!pipe) return needed;
    char line[1024];
    const std::string marker = "Shared library: [";
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text(line);
        const size_t start = text.find(marker);
        if (text.find("(NEEDED)") == std::string::npos || start == std::string::npos) continue;
        const size_t from = start + marker.size();
        const size_t end = text.find(']', from);
        if (end != std::string::npos) needed.push_back(text.substr(from, end - from));
    }
    ran = pclose(pipe) == 0;
    return needed;
}

// The shared libraries this build puts in the program folder.
std::vector<std::string> BuiltLibraries() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLON_BIN_DIR, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.starts_with("lib") && entry.path().extension() == ".so")
            names.push_back(name);
    }
    return names;
}

TEST(PlatformLayer, NeedsNoLibraryBuiltAboveIt) {
    const std::vector<std::string> built = BuiltLibraries();
    // The layers above must be there for the check to mean anything.
    for (const char* above : {"libdravel.so", "libfennick.so"})
        EXPECT_NE(std::find(built.begin(), built.end(), above), built.end()) << above << " not built";

    for (const char* library : {"libplatform.so", "libplatform_qt.so"}) {
        SCOPED_TRACE(library);
        bool ran = false;
        const std::vector<std::string> needed = NeededLibraries(std::string(QUILLON_BIN_DIR) + "/" + library, ran);
        ASSERT_TRUE(ran) << "readelf could not read " << library;
        EXPECT_FALSE(needed.empty());  // at least the C library: the listing was read
        for (const std::string& name : needed) {
            if (name.starts_with("libplatform")) continue;  // its own layer
            EXPECT_EQ(std::find(built.begin(), built.end(), name), built.end())
                << library << " needs " << name << ", a library built above the platform";
        }
    }
}

}  // namespace
