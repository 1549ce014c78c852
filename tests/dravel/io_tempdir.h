// A temporary folder for the file tests, removed with its contents.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Owns the folder on disk. Copies are forbidden because two objects would remove the same folder.
class IoTempDir {
public:
    IoTempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dravelio-XXXXXX").string();
        // mkdtemp fills in the X's in place. On failure path_ stays empty, which tells the
        // destructor to remove nothing.
        if (mkdtemp(tmpl.data())) path_ = tmpl;
        EXPECT_FALSE(path_.empty()) << "cannot create a temporary folder";
    }
    ~IoTempDir() {
        // With an error code remove_all reports failure without a filesystem exception, which
        // would end the program if it left a destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    IoTempDir(const IoTempDir&) = delete;
    IoTempDir& operator=(const IoTempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    static void Write(const std::string& path, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes can be read
        // right afterwards.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty text.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};
