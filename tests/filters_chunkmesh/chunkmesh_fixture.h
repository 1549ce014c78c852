// The built chunkmesh.qlf loaded as the program loads it, a scene to hand it,
// and a small builder for hand-made 3D Studio chunks.
#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "sdk/plugin.h"

namespace chunktest {

using Bytes = std::vector<uint8_t>;

// Little-endian pieces and whole chunks (id, length counting the header, body).
Bytes U8s(std::initializer_list<uint8_t> values);
Bytes U16(uint16_t v);
Bytes U32(uint32_t v);
Bytes F32(float v);
Bytes Text(const std::string& s);  // with its NUL
Bytes Cat(std::initializer_list<Bytes> parts);
Bytes Chunk(uint16_t id, const Bytes& body);
Bytes Chunk(uint16_t id, std::initializer_list<Bytes> parts);
// Main chunk, version 3, editor data with mesh version 3 around `editor`.
Bytes MainFile(const Bytes& editor, uint8_t version = 3);
// One named object holding one triangle mesh of these sub-chunks.
Bytes Object(const std::string& name, std::initializer_list<Bytes> meshParts);
Bytes Vertices(std::initializer_list<std::initializer_list<float>> xyz);
Bytes Faces(std::initializer_list<std::initializer_list<uint16_t>> abc, const Bytes& subChunks = {});
Bytes Uvs(std::initializer_list<std::initializer_list<float>> uv);

// The filter module and its entries.
class Filter {
public:
    Filter();
    ~Filter();
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    QLModule module() const { return module_; }
    template <typename F>
    F entry(const char* name) const;

    DWORD Import(const std::string& path, tObjectSet& objects, CDirect3D& engine) const;
    DWORD Export(const std::string& path, tObjectSet& objects, CDirect3D& engine) const;

private:
    QLModule module_ = nullptr;
    tFilterProc import_ = nullptr;
    tFilterProc export_ = nullptr;
};

// A temporary folder for the files of one test.
class Files {
public:
    std::string path(const std::string& name) const;
    std::string write(const std::string& name, const Bytes& bytes) const;
    Bytes read(const std::string& name) const;

private:
    QTemporaryDir dir_;
};

// Objects built in code.  A quad of two faces, its corners with UVs.
tObject MakeQuad(const char* name, int materialA = 0, int materialB = 0);
// A box-like closed strip of n x n quads (2 n^2 faces) with UVs.
tObject MakeGrid(const char* name, int n, int material = 0);

// An engine material with a name and optional textures.
int AddMaterial(CDirect3D& engine, const char* name, float r, float g, float b, float alpha = 1.0f,
                const char* texture = nullptr, const char* reflection = nullptr);

}  // namespace chunktest
