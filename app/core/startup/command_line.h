// The program's command line: an optional scene file to open and the flags
// after "-" or "/" that set debug and programming modes or reset sections of
// the profile.
#pragma once
#include <string>
#include <vector>

namespace platform {
class Profile;
}

extern const char* const kUsageCaption;
extern const char* const kUsageText;

class CQuillonCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen };

    // Profile flags act on `profile` (may be NULL: they then do nothing).
    explicit CQuillonCommandLineInfo(platform::Profile* profile = nullptr) : profile_(profile) {}

    // One element of the command line, without its "-" or "/" when it is a
    // flag.  The first non-flag element is the file to open.  A flag is
    // compared in lower case with the known words; any other flag shows the
    // usage box when it is "?" or "help" or the last element, else it is
    // ignored.
    void ParseParam(const char* text, bool isFlag, bool isLast);

    std::string fileName;
    ShellCommand shellCommand = FileNew;

private:
    void ShowUsage();
    platform::Profile* profile_;
};

// Whether an element is a flag: it starts with '-', or with '/' and is not a
// path (no further '/' and no such file).
bool IsCommandLineFlag(const std::string& element);

// Hands every element (argv without the program's path) to ParseParam.
void ParseCommandLine(const std::vector<std::string>& elements, CQuillonCommandLineInfo& info);
