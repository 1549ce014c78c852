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

namespace bomb {

inline void Word(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Deflates `size` bytes with `flush`, appending what comes out to `out`.
inline void Deflate(z_stream& z, const uint8_t* in, size_t size, int flush, std::vector<uint8_t>& out) {
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = uInt(size);
    uint8_t buffer[1 << 16];
    do {
        z.next_out = buffer;
        z.avail_out = sizeof(buffer);
        deflate(&z, flush);
        out.insert(out.end(), buffer, buffer + (sizeof(buffer) - z.avail_out));
    } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
}

}  // namespace bomb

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
        head.insert(head.end(), 24, 0);  // differs, flags, misc
        w.Word(head, 0xFFFFFFFFu);       // material -1: none, as the file holds none
        head.insert(head.end(), 24, 0);  // uv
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
    static void Word(std::vector<uint8_t>& b, uint32_t v) { bomb::Word(b, v); }
    static void Float(std::vector<uint8_t>& b, float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        Word(b, v);
    }
    static void Chunk(std::vector<uint8_t>& b, uint32_t id, uint32_t size) {
        Word(b, id);
        Word(b, size);
    }
    void Deflate(const uint8_t* in, size_t size, int flush) { bomb::Deflate(z_, in, size, flush, out_); }

    z_stream z_{};
    std::vector<uint8_t> out_;
};

// A compressed scene file whose payload is `length` zero bytes: chunks of
// id 0 and size 0 up to the format's largest payload.  The deflate stream
// is reset at every 16 MiB of zeros, so that every such piece packs to the
// same bytes: one is deflated and repeated, and a file whose payload is
// 4 GiB takes a fraction of a second to build.
class ZeroBombWriter {
public:
    static std::vector<uint8_t> Make(uint32_t length) {
        constexpr size_t kPiece = size_t(16) << 20;
        const std::vector<uint8_t> zeros(kPiece, 0);
        std::vector<uint8_t> out{'Q', 'L', 'M', 'M'};
        bomb::Word(out, 0x3700 | 1);
        bomb::Word(out, length);
        out.push_back(0x78);  // zlib header, fastest level
        out.push_back(0x01);
        z_stream z{};
        deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE);
        const uint64_t pieces = length / kPiece;
        const size_t rest = size_t(length % kPiece);
        uLong adler = 1;
        if (pieces > 0) {
            // Every piece after a full flush packs alike.
            std::vector<uint8_t> piece;
            bomb::Deflate(z, zeros.data(), kPiece, Z_FULL_FLUSH, piece);
            const uLong pieceAdler = adler32(1, zeros.data(), uInt(kPiece));
            for (uint64_t i = 0; i < pieces; ++i) {
                out.insert(out.end(), piece.begin(), piece.end());
                adler = adler32_combine(adler, pieceAdler, z_off_t(kPiece));
            }
        }
        bomb::Deflate(z, zeros.data(), rest, Z_FINISH, out);
        deflateEnd(&z);
        adler = adler32_combine(adler, adler32(1, zeros.data(), uInt(rest)), z_off_t(rest));
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(adler >> shift));
        return out;
    }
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
