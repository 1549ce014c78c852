// A compressed scene file that promises far more than its size: one object
// of three vertices and `faces` equal faces (0, 0, 0), 7 zero bytes each in
// the payload, deflating about a thousand to one.  Deflated as it is
// generated, so building a file that inflates to 700 MB takes little memory.
#pragma once
#include <zlib.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace qltest {

class FaceBombWriter {
public:
    static std::vector<uint8_t> Make(uint32_t faces) {
        FaceBombWriter w;
        const uint64_t faceData = uint64_t(faces) * 7;
        // The object: name, vertex descriptor and data, face descriptor and
        // data, matrix.
        const uint64_t object = (8 + 5) + (8 + 28) + (8 + 72) + (8 + 84) + (8 + faceData) + (8 + 64);
        const uint64_t length = (8 + 132) + (8 + 28) + 8 + object;
        w.out_.assign({'Q', 'L', 'M', 'M'});
        w.Word(w.out_, 0x3700 | 1);
        w.Word(w.out_, uint32_t(length));
        deflateInit(&w.z_, 9);

        std::vector<uint8_t> head;
        w.Chunk(head, 0x160, 132);  // no materials
        head.insert(head.end(), 132, 0);
        w.Chunk(head, 0x101, 28);  // one object
        w.Word(head, 1);
        head.insert(head.end(), 24, 0);
        w.Chunk(head, 0x110, uint32_t(object));
        w.Chunk(head, 0x102, 5);
        head.insert(head.end(), {'b', 'o', 'm', 'b', 0});
        w.Chunk(head, 0x121, 28);
        w.Word(head, 3);
        head.insert(head.end(), 24, 0);
        w.Chunk(head, 0x122, 72);
        for (int v = 0; v < 3; ++v)
            for (float x : {float(v == 1), float(v == 2), 0.0f, 0.0f, 0.0f, 1.0f}) w.Float(head, x);
        w.Chunk(head, 0x131, 84);
        w.Word(head, faces);
        head.insert(head.end(), 52, 0);  // differs, flags, misc, material, uv
        w.Word(head, 0xFFFFFFFFu);       // extra
        head.insert(head.end(), 24, 0);  // render words, extra2
        w.Chunk(head, 0x132, uint32_t(faceData));
        w.Deflate(head.data(), head.size(), Z_NO_FLUSH);

        const std::vector<uint8_t> records(size_t(65536) * 7, 0);  // faces (0, 0, 0), mask 0
        for (uint64_t left = faces; left > 0;) {
            const uint64_t n = left < 65536 ? left : 65536;
            w.Deflate(records.data(), size_t(n * 7), Z_NO_FLUSH);
            left -= n;
        }
        std::vector<uint8_t> tail;
        w.Chunk(tail, 0x114, 64);
        for (int i = 0; i < 16; ++i) w.Float(tail, i % 5 == 0 ? 1.0f : 0.0f);
        w.Deflate(tail.data(), tail.size(), Z_FINISH);
        deflateEnd(&w.z_);
        return w.out_;
    }

private:
    static void Word(std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    }
    static void Float(std::vector<uint8_t>& b, float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        Word(b, v);
    }
    static void Chunk(std::vector<uint8_t>& b, uint32_t id, uint32_t size) {
        Word(b, id);
        Word(b, size);
    }
    void Deflate(const uint8_t* in, size_t size, int flush) {
        z_.next_in = const_cast<Bytef*>(in);
        z_.avail_in = uInt(size);
        uint8_t buffer[1 << 16];
        do {
            z_.next_out = buffer;
            z_.avail_out = sizeof(buffer);
            deflate(&z_, flush);
            out_.insert(out_.end(), buffer, buffer + (sizeof(buffer) - z_.avail_out));
        } while (z_.avail_out == 0 || (flush == Z_FINISH && z_.avail_in > 0));
    }

    z_stream z_{};
    std::vector<uint8_t> out_;
};

// The process's peak resident size in bytes (VmHWM), and a reset of it.
inline uint64_t PeakResidentBytes() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    uint64_t kb = 0;
    while (std::fgets(line, sizeof(line), f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtoull(line + 6, nullptr, 10);
    std::fclose(f);
    return kb * 1024;
}
inline uint64_t ResidentBytes() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    uint64_t kb = 0;
    while (std::fgets(line, sizeof(line), f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtoull(line + 6, nullptr, 10);
    std::fclose(f);
    return kb * 1024;
}
// False when the kernel does not let the peak be reset.
inline bool ResetPeakResident() {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace qltest
