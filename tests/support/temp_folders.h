// Temporary folders for tests: a program folder with the plug-in folders, and
// a profile location. Both are removed with everything in them at the end.
#pragma once
#include <QByteArray>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include "platform/profile.h"

namespace qltest {

// The folder of the built program (executable, libraries, plug-in folders).
std::string builtProgramFolder();

// A program folder "<tmp>/" with DedErovu/, Filters/ and Plugins/.
class TempProgramFolder {
public:
    TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    bool valid() const { return dir_.isValid(); }
    // The folder, ending with '/'.
    std::string path() const;
    // path() + relative.
    std::string file(const std::string& relative) const;
    // Copies a built plug-in, e.g. copyPlugin("Filters", "zedezu.qlf"), from the
    // same folder of the build; returns the copy's path, empty when it failed.
    std::string copyPlugin(const std::string& folder, const std::string& fileName) const;
    // Writes a file (creating its folders); false on failure.
    bool writeFile(const std::string& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

// Sets an environment variable (a null value unsets it) while it lives; the
// old value comes back at the end.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray name_;
    QByteArray saved_;
    bool wasSet_ = false;
};

// A temporary user state folder: XDG_STATE_HOME points there while it lives.
class TempStateHome {
public:
    TempStateHome();
    bool valid() const { return dir_.isValid(); }
    // The folder, ending with '/'.
    std::string path() const;

private:
    QTemporaryDir dir_;
    ScopedEnv env_;
};

// A profile file in a temporary config folder. While it lives, XDG_CONFIG_HOME
// points there, so Profile() and Profile::defaultPath() use it too.
class TempProfile {
public:
    TempProfile();
    ~TempProfile();
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    std::string path() const;
    // A profile on path(), made on first use.
    platform::Profile& profile();
    // The file's text as written so far (pending writes flushed first).
    QByteArray contents();

private:
    QTemporaryDir dir_;
    ScopedEnv env_;
    std::unique_ptr<platform::Profile> profile_;
};

}  // namespace qltest
