// CFile: the small file object handed across module boundaries (scene chunks,
// multiple export, text files), with a disk and a memory implementation.
//
// Positions are byte offsets from the start.  Seeking beyond the end is
// allowed: reading there gives 0 bytes, writing there first fills the gap
// with zeros.  A seek to a negative position, or one that overflows, fails
// and leaves the position unchanged.  Failures leave a text in GetError().
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "sdk/types.h"

class QL_API CFile {
public:
    enum SeekFrom { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Reads up to count bytes; returns the number read (0 at or beyond the end).
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Writes all count bytes at the position; false when that fails.
    virtual bool Write(const void* buffer, size_t count) = 0;
    virtual bool Seek(int64_t offset, SeekFrom from) = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual uint64_t GetLength() const = 0;
    virtual bool Flush() { return true; }

    bool SeekToBegin() { return Seek(0, begin); }
    bool SeekToEnd() { return Seek(0, end); }
    const std::string& GetError() const { return error_; }

protected:
    // new position = base + offset, refused when negative or out of range.
    static bool AddOffset(uint64_t base, int64_t offset, uint64_t& result);
    void SetError(std::string text) { error_ = std::move(text); }

private:
    std::string error_;
};

// A file on disk.
class QL_API CDiskFile final : public CFile {
public:
    enum Mode {
        modeRead,       // existing file, read only
        modeCreate,     // created or truncated, read and write
        modeReadWrite,  // existing file, read and write, not truncated
    };

    CDiskFile() = default;
    // Opens at once; check IsOpen() / GetError().
    CDiskFile(const std::string& path, Mode mode) { Open(path, mode); }
    ~CDiskFile() override;

    // Opens (closing any file open before); false with an error text on failure.
    bool Open(const std::string& path, Mode mode);
    // Closes; false when buffered data could not be written.
    bool Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& GetPath() const { return path_; }

    size_t Read(void* buffer, size_t count) override;
    bool Write(const void* buffer, size_t count) override;
    bool Seek(int64_t offset, SeekFrom from) override;
    uint64_t GetPosition() const override;
    uint64_t GetLength() const override;
    bool Flush() override;

private:
    bool FlushWrites();
    void SetErrno(const char* what, int err);

    // Reads come from a buffer filled with pread; writes collect in a buffer
    // of consecutive bytes written out with pwrite before any read, a write
    // elsewhere, Flush or Close.  Seeking only moves pos_.
    int fd_ = -1;
    std::string path_;
    bool writable_ = false;
    uint64_t pos_ = 0;
    std::vector<uint8_t> readBuf_;
    uint64_t readStart_ = 0;
    std::vector<uint8_t> writeBuf_;
    uint64_t writeStart_ = 0;
};

// A file held in memory; it grows as it is written.
class QL_API CMemFile final : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
    CMemFile(const void* bytes, size_t size);

    size_t Read(void* buffer, size_t count) override;
    bool Write(const void* buffer, size_t count) override;
    bool Seek(int64_t offset, SeekFrom from) override;
    uint64_t GetPosition() const override { return pos_; }
    uint64_t GetLength() const override { return data_.size(); }

    const std::vector<uint8_t>& Data() const { return data_; }
    std::span<const uint8_t> Bytes() const { return data_; }
    // Hands the bytes out; the file is then empty at position 0.
    std::vector<uint8_t> TakeData();

private:
    std::vector<uint8_t> data_;
    uint64_t pos_ = 0;
};
