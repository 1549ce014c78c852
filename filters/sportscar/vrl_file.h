// The ".vrl" mesh file of Sports Car GT (game 1) and F1 2000 (game 2): a
// header of counts and offsets in one of two forms, and the arrays the
// offsets point to.  The file has no magic number: the game names the form.
// The records hold the file's own values.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dravel/big_block.h"
#include "filtercommon/read_result.h"

namespace vrlfile {

enum Game { kSportsCarGT = 1, kFormulaOne2000 = 2 };

constexpr size_t kLeadSize = 60;      // text or fixed words before the counts
constexpr size_t kTextureField = 12;  // a zero-terminated name
constexpr int kPolygonArraysGame1 = 9;
constexpr int kPolygonArraysGame2 = 15;

// Polygon array numbers.
enum PolygonWord {
    kCornerCount = 0,
    kFirstCorner = 1,
    kNormalIndex = 2,
    kPlaneDistance = 3,
    kColour = 5,
    kFaceFlags = 7,
    kTextureNumber = 8
};

// A list of the file's: sized once and filled whole by the reader, not
// cleared first (on huge pages from a megabyte on).
template <class T>
using Array = std::vector<T, BigBlockRoomAllocator<T, BlockRoom::filled>>;

struct File {
    Game game = kSportsCarGT;
    std::array<uint8_t, kLeadSize> lead{};
    Array<std::array<float, 4>> positions;  // V
    // Game 1: per vertex its run in the normal-index list.
    Array<uint32_t> normalStarts, normalCounts, normalIndexes;
    Array<uint32_t> cornerVertex;  // C
    Array<float> cornerU, cornerV;
    Array<std::array<float, 4>> normals;  // N
    // Per polygon the words of arrays 0 to 8 (game 1) or 0 to 14 (game 2);
    // the plane distance is held as its float's bits.
    Array<std::array<uint32_t, kPolygonArraysGame2>> polygons;
    std::vector<std::string> textures;  // T, at most 11 characters each
};

// The lead of the header that a writer puts: game 1 a text, game 2 zeros with
// the float 1.0e8 at 44 and 48.
std::array<uint8_t, kLeadSize> DefaultLead(Game game);

using ReadResult = filterkit::ReadResult<File>;

// Reads the header form of `game` and every array it names.  Counts,
// offsets and indexes are checked against the file: corners name vertices,
// polygons name runs of corners (at most C corners in all), normals and
// textures within their arrays.
ReadResult ReadVrlFile(std::span<const uint8_t> bytes, Game game);

// The file's bytes: the header with offsets in array order and the arrays;
// the vertex arrays the reader does not use are written with fixed values.
std::vector<uint8_t> WriteVrlFile(const File& file);

}  // namespace vrlfile
