// The application's profile: an INI file of nested sections holding integers,
// strings and binary values.
//
// Sections are key paths with backslashes ("Settings\\Modes\\"): each part
// becomes a nested group, empty parts (a trailing backslash) are dropped, so
// "Settings\\Modes\\" and "Settings\\Modes" name the same section. Parts and
// value names keep their case and may contain any character ('/' included).
// Strings are UTF-8; binary values keep their bytes exactly.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "sdk/types.h"

class QSettings;

namespace platform {

class QL_API Profile {
public:
    // The user's profile: defaultPath().
    Profile();
    explicit Profile(const std::string& iniPath);
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // "<user config folder>/Varnholt Productions/Quillon.ini" (the config folder
    // follows XDG_CONFIG_HOME).
    static std::string defaultPath();
    std::string path() const;

    // An integer value, or `defaultValue` when the value is missing or holds no
    // integer (values written as unsigned read back as their int bit pattern).
    int GetProfileInt(const char* section, const char* entry, int defaultValue) const;
    std::string GetProfileString(const char* section, const char* entry, const char* defaultValue = "") const;
    // A binary value; false (and `data` emptied) when missing or not binary.
    bool GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>& data) const;

    bool WriteProfileInt(const char* section, const char* entry, int value);
    // A null `value` deletes the entry; a null `entry` deletes the whole section.
    bool WriteProfileString(const char* section, const char* entry, const char* value);
    bool WriteProfileBinary(const char* section, const char* entry, const void* data, size_t size);

    // Whether the section holds any value (directly or in a section below it).
    bool HasSection(const char* section) const;
    bool HasEntry(const char* section, const char* entry) const;
    // Deletes the section with everything below it.
    void DeleteSection(const char* section);
    void DeleteEntry(const char* section, const char* entry);
    // Deletes every section and value.
    void Clear();

    // Names of the values and of the sections directly inside a section.
    std::vector<std::string> Entries(const char* section) const;
    std::vector<std::string> Sections(const char* section) const;

    // Writes pending changes to the file (also done on destruction); false when
    // the file cannot be written.
    bool Flush();

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform
