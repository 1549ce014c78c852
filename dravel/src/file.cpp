/*
 * Gives one seekable file interface two backings, a POSIX descriptor and a growable block of
 * memory. The disk file tracks its own position and uses pread and pwrite, so the descriptor's
 * offset plays no part. Read flushes pending writes first and Write drops the read buffer, which
 * keeps the two buffers from disagreeing. A buffered write can fail later than the call that made
 * it, so the results of Flush and Close matter too. Both backings accept positions beyond the end.
 */
#include "dravel/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

CFile::~CFile() = default;

// Keeps positions between 0 and the int64_t maximum, and leaves result unset when it returns
// false.
bool CFile::AddOffset(uint64_t base, int64_t offset, uint64_t& result) {
    constexpr uint64_t maxPos = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (base > maxPos) return false;
    if (offset < 0) {
        // For offset -3 this is 2 + 1 = 3, the distance to go back; a base of 2 is then refused.
        const uint64_t back = static_cast<uint64_t>(-(offset + 1)) + 1;  // no overflow at INT64_MIN
        if (back > base) return false;
        result = base - back;
    } else {
        if (static_cast<uint64_t>(offset) > maxPos - base) return false;
        result = base + static_cast<uint64_t>(offset);
    }
    return true;
}

// ---- disk file ------------------------------------------------------------

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

// A failed final flush goes unreported here, so a writer that needs to know must call Close
// itself.
CDiskFile::~CDiskFile() { Close(); }

bool CDiskFile::Open(const std::string& path, Mode mode) {
    Close();
    // Only modeCreate makes or empties a file; the other modes need an existing one and keep its
    // content.
    const int flags = mode == modeRead ? O_RDONLY : mode == modeCreate ? O_RDWR | O_CREAT | O_TRUNC : O_RDWR;
    // Set before the open call because the error text quotes path_.
    path_ = path;
    writable_ = mode != modeRead;
    pos_ = 0;
    fd_ = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        SetErrno("cannot open", errno);
        return false;
    }
    struct stat st {};
    // Opening a directory for reading succeeds on POSIX systems, so it has to be turned away
    // separately.
    if (fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd_);
        fd_ = -1;
        SetErrno("cannot open", EISDIR);
        return false;
    }
    SetError({});
    return true;
}

// The descriptor is closed even if the flush fails, and the flush error is the one kept. Closing a
// file that is not open counts as success.
bool CDiskFile::Close() {
    if (fd_ < 0) return true;
    bool ok = FlushWrites();
    if (close(fd_) != 0 && ok) {
        SetErrno("cannot close", errno);
        ok = false;
    }
    fd_ = -1;
    readBuf_.clear();
    writeBuf_.clear();
    pos_ = 0;
    return ok;
}

void CDiskFile::SetErrno(const char* what, int err) {
    SetError(std::string(what) + " \"" + path_ + "\": " + std::strerror(err));
}

bool CDiskFile::FlushWrites() {
    size_t done = 0;
    // pwrite may accept only part of the data, so the loop goes on from done until all is written.
    while (done < writeBuf_.size()) {
        const ssize_t n =
            pwrite(fd_, writeBuf_.data() + done, writeBuf_.size() - done, static_cast<off_t>(writeStart_ + done));
        if (n < 0 && errno == EINTR) continue;
        // A result of zero is treated as an I/O error, since retrying could loop forever. The
        // pending bytes are dropped after a failure.
        if (n <= 0) {
            SetErrno("cannot write", n < 0 ? errno : EIO);
            writeBuf_.clear();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    writeBuf_.clear();
    return true;
}

// Returns the number of bytes delivered, which is below count at the end of the file or after an
// error; only an error sets a message.
size_t CDiskFile::Read(void* buffer, size_t count) {
    if (fd_ < 0 || count == 0 || !buffer) return 0;
    if (!FlushWrites()) return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t total = 0;
    while (total < count) {
        const uint64_t bufEnd = readStart_ + readBuf_.size();
        // Serves what the buffer covers: with readStart_ 0 and pos_ 100, copying starts at index
        // 100. The loop then fetches the rest.
        if (pos_ >= readStart_ && pos_ < bufEnd) {
            const size_t n = std::min(count - total, static_cast<size_t>(bufEnd - pos_));
            std::memcpy(out + total, readBuf_.data() + (pos_ - readStart_), n);
            total += n;
            pos_ += n;
            continue;
        }
        // Large reads go straight into the caller's buffer.
        const bool direct = count - total >= kBufferSize;
        uint8_t* dst = direct ? out + total : nullptr;
        size_t want = count - total;
        // A refill does not advance pos_; the next turn of the loop copies from the buffer and
        // moves it.
        if (!direct) {
            readBuf_.resize(kBufferSize);
            dst = readBuf_.data();
            want = kBufferSize;
        }
        ssize_t n;
        do {
            n = pread(fd_, dst, want, static_cast<off_t>(pos_));
        } while (n < 0 && errno == EINTR);
        if (!direct) {
            // The size must match what arrived, because bufEnd is computed from it. After an error
            // or at the end the buffer is empty.
            readBuf_.resize(n > 0 ? static_cast<size_t>(n) : 0);
            readStart_ = pos_;
        }
        if (n < 0) SetErrno("cannot read", errno);
        if (n <= 0) break;
        if (direct) {
            total += static_cast<size_t>(n);
            pos_ += static_cast<uint64_t>(n);
        }
    }
    return total;
}

bool CDiskFile::Write(const void* buffer, size_t count) {
    if (fd_ < 0) return false;
    if (!writable_) {
        SetError("cannot write \"" + path_ + "\": opened for reading");
        return false;
    }
    if (count == 0) return true;
    if (!buffer) return false;
    constexpr uint64_t maxPos = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (count > maxPos - pos_) {
        SetError("cannot write \"" + path_ + "\": position out of range");
        return false;
    }
    // The buffer may hold old content of the range about to be written.
    readBuf_.clear();
    // Pending bytes form one unbroken run: with 20 bytes from 100, a write at 120 is appended,
    // while one at 110 flushes first.
    if (!writeBuf_.empty() && pos_ != writeStart_ + writeBuf_.size() && !FlushWrites()) return false;
    if (writeBuf_.empty()) writeStart_ = pos_;
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    writeBuf_.insert(writeBuf_.end(), p, p + count);
    pos_ += count;
    // Below kBufferSize, true means only that the bytes are buffered, not that they reached the
    // file.
    return writeBuf_.size() < kBufferSize || FlushWrites();
}

bool CDiskFile::Seek(int64_t offset, SeekFrom from) {
    if (fd_ < 0) return false;
    const uint64_t base = from == begin ? 0 : from == current ? pos_ : GetLength();
    uint64_t target = 0;
    if (!AddOffset(base, offset, target)) {
        SetError("cannot seek \"" + path_ + "\": position out of range");
        return false;
    }
    pos_ = target;
    return true;
}

uint64_t CDiskFile::GetPosition() const { return pos_; }

uint64_t CDiskFile::GetLength() const {
    if (fd_ < 0) return 0;
    struct stat st {};
    uint64_t length = 0;
    if (fstat(fd_, &st) == 0 && st.st_size > 0) length = static_cast<uint64_t>(st.st_size);
    // Pending writes may reach past the end on disk, and seeking from the end has to count them.
    if (!writeBuf_.empty()) length = std::max(length, writeStart_ + writeBuf_.size());
    return length;
}

// Passes the bytes to the system but does not wait for them to reach the storage device.
bool CDiskFile::Flush() { return fd_ >= 0 && FlushWrites(); }

// ---- memory file ----------------------------------------------------------

CMemFile::CMemFile(const void* bytes, size_t size) {
    if (bytes && size) {
        const uint8_t* p = static_cast<const uint8_t*>(bytes);
        data_.assign(p, p + size);
    }
}

size_t CMemFile::Read(void* buffer, size_t count) {
    if (!buffer || pos_ >= data_.size()) return 0;
    const size_t avail = data_.size() - static_cast<size_t>(pos_);
    const size_t n = count < avail ? count : avail;
    if (n) std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

bool CMemFile::Write(const void* buffer, size_t count) {
    if (count == 0) return true;
    if (!buffer) return false;
    // Tested before adding, as start + count would otherwise wrap to a small size.
    if (pos_ > std::numeric_limits<size_t>::max() - count) {
        SetError("memory file: write beyond the addressable size");
        return false;
    }
    const size_t start = static_cast<size_t>(pos_);
    const size_t stop = start + count;
    // If the vector cannot grow, both the content and pos_ stay as they were.
    try {
        if (stop > data_.size()) data_.resize(stop);  // a gap before start fills with zeros
    } catch (const std::bad_alloc&) {
        SetError("memory file: out of memory");
        return false;
    } catch (const std::length_error&) {
        SetError("memory file: write beyond the addressable size");
        return false;
    }
    std::memcpy(data_.data() + start, buffer, count);
    pos_ = stop;
    return true;
}

bool CMemFile::Seek(int64_t offset, SeekFrom from) {
    const uint64_t base = from == begin ? 0 : from == current ? pos_ : data_.size();
    uint64_t target = 0;
    if (!AddOffset(base, offset, target)) {
        SetError("memory file: seek out of range");
        return false;
    }
    pos_ = target;
    return true;
}

// Hands the content over without copying it and leaves an empty file at position 0.
std::vector<uint8_t> CMemFile::TakeData() {
    std::vector<uint8_t> out = std::move(data_);
    data_.clear();
    pos_ = 0;
    return out;
}
