// The .qlm scene file: header, chunk ids, record sizes and differs bits.
//
// A file is a 12-byte header ("QLMM", format word, length of the
// uncompressed payload) and the payload: a stream of chunks (u32 id, u32
// payload size, payload), stored as is or as one zlib stream.  Everything is
// little-endian.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include "sdk/types.h"

namespace qlm {

constexpr char kMagic[4] = {'Q', 'L', 'M', 'M'};
constexpr size_t kHeaderSize = 12;
constexpr DWORD QLMF_FORMAT = 0x3700;
constexpr DWORD QLMF_COMPRESSED = 0x1;
constexpr int kCompressionLevel = 9;
// Deflate never packs more than 1032 bytes into one: a header length beyond
// that many times the stored bytes cannot be genuine.
constexpr uint64_t kMaxInflateRatio = 1032;
// The payload is deflated in blocks of at most this many bytes on worker
// threads and joined into one zlib stream.
constexpr size_t kCompressBlockSize = size_t(1) << 20;
// The smallest block: the deflate window, which primes every block after
// the first.
constexpr size_t kMinCompressBlockSize = size_t(1) << 15;

constexpr size_t kChunkHeadSize = 8;

// Top-level chunks.
constexpr DWORD CH_MESHES_DESC = 0x101;
constexpr DWORD CH_NAME = 0x102;
constexpr DWORD CH_OBJECT = 0x110;
constexpr DWORD CH_SPLINES = 0x140;
constexpr DWORD CH_TEXTURE_PATH = 0x150;
constexpr DWORD CH_TEXTURE_NAME = 0x152;
constexpr DWORD CH_MATERIAL_DESC = 0x160;
constexpr DWORD CH_MATERIAL = 0x161;
constexpr DWORD CH_VIEWS_LAYOUT = 0x203;
constexpr DWORD CH_UNRECOGNIZED_DATA = 0x300;
// Sub-chunks of CH_OBJECT.
constexpr DWORD CH_OBJECT_RENDER = 0x113;
constexpr DWORD CH_OBJECT_MATRIX = 0x114;
constexpr DWORD CH_OBJECT_PRESET = 0x115;
constexpr DWORD CH_VERTS_DESC = 0x121;
constexpr DWORD CH_VERTS_DATA = 0x122;
constexpr DWORD CH_FACES_DESC = 0x131;
constexpr DWORD CH_FACE_DATA = 0x132;

// Chunk ids of plug-ins known so far (their payloads are the plug-ins').
constexpr DWORD CH_VIEW_PRESETS = 0x1001;
constexpr DWORD CH_SMOKE_MACHINES = 0x1021;
constexpr DWORD CH_HIGHLIGHTS = 0x1026;
constexpr DWORD CH_DUMMY_LIGHTS = 0x1030;
constexpr DWORD CH_HIERARCHY_LINKS = 0x8020;

// True for the ids the program reads itself at the top level.
constexpr bool IsProgramChunk(DWORD id) {
    switch (id) {
        case CH_MESHES_DESC:
        case CH_OBJECT:
        case CH_SPLINES:
        case CH_TEXTURE_PATH:
        case CH_TEXTURE_NAME:
        case CH_MATERIAL_DESC:
        case CH_MATERIAL:
        case CH_VIEWS_LAYOUT:
        case CH_UNRECOGNIZED_DATA: return true;
        default: return false;
    }
}

// Payload sizes of the fixed records.
constexpr size_t kElementDescSize = 28;  // CH_MESHES_DESC, CH_VERTS_DESC
constexpr size_t kFacesDescSize = 84;
constexpr size_t kMaterialDescSize = 132;
constexpr size_t kViewsLayoutSize = 608;  // four 152-byte view descriptors
constexpr size_t kMatrixSize = 64;
constexpr size_t kObjectRenderSize = 24;
constexpr size_t kObjectPresetSize = 4;
constexpr size_t kVertexBaseSize = 24;  // position and normal
constexpr size_t kSplineRecordHeadSize = 76;
constexpr size_t kUnDataRecordHeadSize = 76;
constexpr size_t kNameFieldSize = 64;  // spline and unrecognized-data names
constexpr size_t kViewCount = 4;

// Reader buffers of the strings (terminator included).
constexpr size_t kTexturePathBuffer = 1024;
constexpr size_t kTextureNameBuffer = 1024;
constexpr size_t kMaterialTextureBuffer = 512;

// Differs bits of the element descriptors (objects, vertices).
constexpr DWORD DF_FLAGS = 0x1;
constexpr DWORD DiffersMisc(int k) { return DWORD(0x2) << k; }

// Differs bits of CH_FACES_DESC and the face masks of CH_FACE_DATA.
constexpr DWORD FD_FLAGS = 0x1;
constexpr DWORD FD_MATERIAL = 0x800;
constexpr DWORD FD_UV = 0x1000;
constexpr DWORD FD_EXTRA = 0x2000;
constexpr DWORD FD_RENDER = 0x4000;
constexpr DWORD FD_EXTRA2 = 0x8000;
constexpr DWORD FD_KNOWN = FD_FLAGS | 0x1E | FD_MATERIAL | FD_UV | FD_EXTRA | FD_RENDER | FD_EXTRA2;

// Number of 4-byte values an element stores for that differs mask.
constexpr int StoredElementWords(DWORD differs) { return std::popcount(differs & 0x1F); }
// Number of 4-byte values a face stores for that face mask.
constexpr int StoredFaceWords(DWORD mask) {
    int n = std::popcount(mask & (FD_FLAGS | 0x1E | FD_MATERIAL | FD_EXTRA));
    if (mask & FD_RENDER) n += 3;
    if (mask & FD_EXTRA2) n += 3;
    if (mask & FD_UV) n += 6;
    return n;
}

// Differs bits of CH_MATERIAL_DESC.
constexpr DWORD MD_COLOUR = 0x1;
constexpr DWORD MD_TEXTURE_BLEND = 0x2;

// Width in bytes of a face's vertex indices for an object of n vertices.
constexpr size_t FaceIndexWidth(uint64_t vertexCount) { return vertexCount <= 256 ? 1 : vertexCount <= 65536 ? 2 : 4; }

// The minimum bytes one element of a list takes in the file: the reader
// refuses a count that the bytes present cannot hold.
constexpr size_t kMinObjectBytes = kChunkHeadSize;
constexpr size_t kMinMaterialBytes = kChunkHeadSize;
constexpr size_t kMinFaceBytes = 3 + 4;

}  // namespace qlm
