/*
 * Reads and writes an image made of a header, a list of dummies and a fixed tail that holds the
 * camera points. ReadImage finds the cameras through the header's offset and takes nothing else
 * from the tail. WriteImage emits the constant tail and puts the file's cameras in as it goes.
 * Header offsets count from OFFSET_BASE in both directions.
 */
#include "rallytwo/cin.h"

#include "dravel/bytes.h"

namespace cin {
namespace {

// The tail's fixed words; the camera points (words 50 to 64) are zero here.
constexpr uint32_t kTail[TAIL_SIZE / 4] = {
    // 0-96
    0x0003060B,
    0x0000AF5C,
    0x00002666,
    0x0001FEB8,
    0xFFFFED50,
    0x000110E5,
    0x00003B22,
    0x00003D2F,
    0x0000A20C,
    0xFFFFE084,
    0x0000B7CE,
    0xFFFE69FC,
    0x0000A1CA,
    0xFFFE526F,
    0x000087AE,
    0xFFFE3021,
    0x0000B333,
    0xFFFDEB86,
    0x0000B439,
    0xFFFDEB86,
    0x00009687,
    0xFFFE2A3E,
    0x000068B4,
    0xFFFDFA5F,
    0x00002D4F,
    // 100-104
    0xFF0012FF,
    0xFF0012FF,
    // 108-180
    0xFFF6F6FA,
    0x00003EB8,
    0x0000A28F,
    0x0000953F,
    0x0000C28F,
    0x000046E9,
    0x0000BAE1,
    0xFFFF9B23,
    0x00004395,
    0x0000C872,
    0xFFFEA6EA,
    0x00004ED9,
    0x00009EB8,
    0xFFFF02D1,
    0x0000970A,
    0x00007DB2,
    0xFFFF9FBF,
    0x00009851,
    0x00009645,
    // 184-196
    0x00000000,
    0x00010000,
    0x00000000,
    0x00000000,
    // 200-256: the camera points
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 260-304
    0x05180135,
    0x00000100,
    0x00000438,
    0xFFFFB852,
    0x00001999,
    0x00000000,
    0x0000001E,
    0x00000000,
    0x0000FF3F,
    0xF80E0023,
    0x0000014F,
    0x000004C1,
};
static_assert(sizeof(kTail) == TAIL_SIZE);
// The groups before the camera points have 25, 2, 19 and 4 words, so the cameras start at word 50;
// changing a group's length has to fail here.
static_assert(25 + 2 + 19 + 4 == CAMERA_OFFSET_IN_TAIL / 4);
constexpr size_t kCameraWord = CAMERA_OFFSET_IN_TAIL / 4;
// The tail's camera slots: HO, BU, RE, HO, HO.
constexpr Camera kCameraSlots[5] = {CAMERA_HO, CAMERA_BU, CAMERA_RE, CAMERA_HO, CAMERA_HO};

}  // namespace

const std::array<KindInfo, 7> kKinds = {{
    {0x000, "LB", "Red Glow"},
    {0x001, "RB", "Red Glow"},
    {0x103, "RE", "White Glow"},
    {0x108, "HL", "White Glow"},
    {0x204, "LH", "Orange Glow"},
    {0x205, "RH", "Orange Glow"},
    {0x309, "EX", "Exhaust"},
}};

// The result points into the static table, so it stays valid and is not to be freed; an unlisted
// kind gives null.
const KindInfo* FindKind(uint16_t kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

ReadResult ReadImage(std::span<const uint8_t> image) {
    ReadResult r;
    ByteReader in(image);
    if (image.size() < HEADER_SIZE) {
        r.error = "the file is too short for its header";
        return r;
    }
    in.Seek(16);
    const int16_t cameraOffset = in.ReadI16LE();
    in.Seek(20);
    const uint32_t n = in.ReadU32LE();
    // Tested before the resize, so a false count cannot claim memory for dummies the file does not
    // hold.
    if (!FitsCount(n, DUMMY_SIZE, in.Remaining())) {
        r.error = "the file is too short for its " + std::to_string(n) + " dummies";
        return r;
    }
    r.file.dummies.resize(n);
    for (Dummy& d : r.file.dummies) {
        ByteReader rec(in.ReadSpan(DUMMY_SIZE));
        for (int32_t& c : d.centre) c = rec.ReadI32LE();
        // Only the sign counts: the writer stores 65536 or -65536, and zero reads as false.
        d.inFront = rec.ReadI32LE() > 0;
        rec.Seek(24);
        d.size = rec.ReadI32LE();
        rec.Skip(4);
        d.kind = rec.ReadU16LE();
    }
    // The stored offset is signed, so the sum is made in 64 bits and a negative result is refused
    // below.
    const int64_t cameraAt = int64_t(cameraOffset) + int64_t(OFFSET_BASE);
    // A camera takes 12 bytes, three words. An offset past the end counts as no bytes left, which
    // keeps the unsigned subtraction from wrapping.
    if (cameraAt < 0 ||
        !FitsCount(CAMERA_COUNT, 12, cameraAt > int64_t(image.size()) ? 0 : image.size() - size_t(cameraAt))) {
        r.error = "the camera points lie outside the file";
        return r;
    }
    in.Seek(size_t(cameraAt));
    for (auto& camera : r.file.cameras)
        for (int32_t& c : camera) c = in.ReadI32LE();
    r.ok = in.Ok();
    if (!r.ok) r.error = in.Error();
    return r;
}

bool WriteImage(const File& file, std::vector<uint8_t>& image, std::string& error) {
    const size_t n = file.dummies.size();
    // The largest header offset is 40 * n + 276 and has to fit a signed 16-bit field. 812 dummies
    // give 32756; one more would pass 32767.
    if (n > (0x7FFF - 276) / DUMMY_SIZE) {
        error = "the model has too many dummies";
        return false;
    }
    // The tail follows the 24-byte header and the dummies; less the base of eight, that leaves 16.
    const uint16_t tail = uint16_t(DUMMY_SIZE * n + 16);
    ByteWriter w;
    w.WriteBytes("CMPR", 4);
    w.WriteU32LE(uint32_t(DUMMY_SIZE * n + 324));
    w.WriteU16LE(12);
    w.WriteU16LE(tail);
    // The added distances are the byte positions of the groups marked in kTail.
    w.WriteU16LE(uint16_t(tail + 100));
    w.WriteU16LE(uint16_t(tail + 184));
    w.WriteU16LE(uint16_t(tail + CAMERA_OFFSET_IN_TAIL));
    w.WriteU16LE(uint16_t(tail + 260));
    w.WriteU32LE(uint32_t(n));
    for (const Dummy& d : file.dummies) {
        for (int32_t c : d.centre) w.WriteI32LE(c);
        w.WriteI32LE(d.inFront ? 0x00010000 : int32_t(0xFFFF0000));
        w.WriteZeros(8);
        w.WriteI32LE(d.size);
        w.WriteU32LE(0x0000CCCC);
        w.WriteU16LE(d.kind);
        w.WriteU16LE(0x00FF);
        w.WriteU32LE(0);
    }
    for (size_t i = 0; i < TAIL_SIZE / 4; ++i) {
        uint32_t word = kTail[i];
        // Fifteen words make five slots of three coordinates. Word 56 gives k = 6, so slot 2, the
        // RE camera, and its first coordinate. HO fills three slots.
        if (i >= kCameraWord && i < kCameraWord + 15) {
            const size_t k = i - kCameraWord;
            word = uint32_t(file.cameras[kCameraSlots[k / 3]][k % 3]);
        }
        w.WriteU32LE(word);
    }
    image = w.Take();
    return true;
}

}  // namespace cin
