/*
 * Converts a physics model to and from two texts, one of triangles (ATF) and one of points and
 * springs (VHD). Reading stops after the points and leaves the springs unread, because writing
 * derives them anew from the triangle edges and point distances. WritePhysicsTexts checks the
 * whole model first, since its later steps index by the triangle values and pack two of them into
 * one key.
 */
#include "zedezu/vhd.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "dravel/numbers.h"
#include "dravel/text_reader.h"
#include "zedezu/text.h"

namespace zedezu {
namespace {

constexpr uint32_t kSpringConstant = 2062592;
// The highest point index, so one more than this many points is allowed. Every index then fits in
// 16 bits, as the edge key needs.
constexpr uint32_t kLargestPoint = 32767;

bool ReadTriangles(std::string_view text, std::vector<uint32_t>& out) {
    TextReader words(text);
    uint32_t n = 0;
    if (!words.NextUnsigned(n, kCountRule)) return false;
    // Counted in 64 bits because three times a large n can exceed 32. Nothing is reserved from n,
    // so a count that is too large just fails at the first missing word.
    for (uint64_t i = 0; i < uint64_t(n) * 3; ++i) {
        uint32_t index = 0;
        if (!words.NextUnsigned(index, kCountRule)) return false;
        out.push_back(index);
    }
    return true;
}

bool ReadPoints(std::string_view text, std::vector<PhysicsPoint>& out) {
    TextReader words(text);
    uint32_t n = 0;
    if (!words.NextUnsigned(n, kCountRule)) return false;
    for (uint32_t i = 0; i < n; ++i) {
        PhysicsPoint p;
        if (!words.NextFloat(p.x) || !words.NextFloat(p.y) || !words.NextFloat(p.z) || !words.NextFloat(p.w) ||
            !words.NextUnsigned(p.k, kCountRule))
            return false;
        out.push_back(p);
    }
    return true;
}

std::string F(float v) { return FormatFixed(v, 6); }
std::string U(uint64_t v) { return FormatUInt(v); }

float Distance(const PhysicsPoint& a, const PhysicsPoint& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

PhysicsRead ReadPhysicsTexts(std::string_view atf, std::string_view vhd) {
    PhysicsRead read;
    if (!ReadTriangles(atf, read.file.triangles)) {
        read.error = "the ATF file's triangles do not read";
        return read;
    }
    if (!ReadPoints(vhd, read.file.points)) {
        read.error = "the VHD file's points do not read";
        return read;
    }
    read.ok = true;
    return read;
}

bool WritePhysicsTexts(const PhysicsModel& model, PhysicsTexts& texts, std::string& error) {
    const size_t points = model.points.size();
    if (points > kLargestPoint + 1) {
        error = "more than 32768 physics points";
        return false;
    }
    for (size_t i = 0; i < points; ++i) {
        const PhysicsPoint& p = model.points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(p.w)) {
            error = "physics point " + U(i) + " holds a number that is not finite";
            return false;
        }
    }
    // Must come before the loops below, which use these values as indices into used and
    // model.points.
    for (uint32_t i : model.triangles)
        if (i >= points) {
            error = "a physics triangle names a point the model does not have";
            return false;
        }
    std::vector<bool> used(points, false);
    // Each edge once whatever its direction, in the order first met.
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    std::unordered_set<uint32_t> known;
    auto addEdge = [&](uint32_t a, uint32_t b) {
        // The smaller index goes in the upper 16 bits, so 5-3 and 3-5 both give 3 * 65536 + 5 =
        // 196613. The list keeps the direction met first.
        if (known.insert(std::min(a, b) << 16 | std::max(a, b)).second) edges.emplace_back(a, b);
    };
    // One or two indices left over after the last full triangle are not written: 7 indices make 2
    // faces.
    const size_t faces = model.triangles.size() / 3;
    texts.atf = U(faces) + "\r\n";
    for (size_t f = 0; f < faces; ++f) {
        const uint32_t* t = &model.triangles[f * 3];
        texts.atf += U(t[0]) + " " + U(t[1]) + " " + U(t[2]) + "\r\n";
        for (int c = 0; c < 3; ++c) used[t[c]] = true;
        // Triangles 0 1 2 and 0 2 3 give five edges, as the shared 0-2 is refused the second time.
        addEdge(t[0], t[1]);
        addEdge(t[0], t[2]);
        addEdge(t[1], t[2]);
    }
    texts.vhd = U(points) + "\r\n";
    for (const PhysicsPoint& p : model.points)
        texts.vhd += F(p.x) + " " + F(p.y) + " " + F(p.z) + " " + F(p.w) + " " + U(p.k) + "\r\n";
    // Each point outside all triangles gets a line of its own below, so it must be part of the
    // count written ahead of the lines.
    const size_t loose = size_t(std::count(used.begin(), used.end(), false));
    texts.vhd += U(edges.size() + loose) + "\r\n";
    for (auto e = edges.rbegin(); e != edges.rend(); ++e) {
        const float length = Distance(model.points[e->first], model.points[e->second]);
        // Finite points can still lie so far apart that the distance overflows. Testing the
        // largest of the three numbers covers the other two. On failure the texts are left half
        // filled, so callers must heed the result.
        if (!std::isfinite(1.25f * length)) {
            error = "the spring " + U(e->first) + " " + U(e->second) + " is too long to be written";
            return false;
        }
        // A length of 20 is followed by 15 and 25, three quarters and five quarters of it.
        texts.vhd += U(e->first) + " " + U(e->second) + " " + U(kSpringConstant) + " " + F(length) + " " +
                     F(0.75f * length) + " " + F(1.25f * length) + "\r\n";
    }
    // Loose points are tied to the lowest point that a triangle uses, or to point 0 when there are
    // no triangles.
    const auto firstUsed = std::find(used.begin(), used.end(), true);
    const size_t anchor = firstUsed == used.end() ? 0 : size_t(firstUsed - used.begin());
    for (size_t v = 0; v < points; ++v)
        if (!used[v]) texts.vhd += U(anchor) + " " + U(v) + " 0 20.000000 20.000000 20.000000\r\n";
    return true;
}

// Swaps the last three characters and keeps the dot: "car.vhd" gives "car.atf". A shorter path
// just gets "atf" appended.
std::string AtfPathOf(const std::string& vhdPath) {
    if (vhdPath.size() < 3) return vhdPath + "atf";
    return vhdPath.substr(0, vhdPath.size() - 3) + "atf";
}

}  // namespace zedezu
