// CRPParser: the packed form of a .crp file.  Made for a path, it reads the
// file, checks the pack code and unpacks it into a buffer of its own; a copy
// of that image is handed out afterwards.  Failures are texts in Error().
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CRPParser {
public:
    explicit CRPParser(std::string path) : path_(std::move(path)) {}

    // Reads and unpacks the file; false with Error() set.
    bool Unpack();
    // A fresh copy of the unpacked image; false before a successful Unpack.
    bool CopyImage(std::vector<uint8_t>& image);

    size_t UnpackedSize() const { return unpacked_.size(); }
    const std::string& Error() const { return error_; }

private:
    std::string path_;
    std::vector<uint8_t> unpacked_;
    bool unpackedOk_ = false;
    std::string error_;
};
