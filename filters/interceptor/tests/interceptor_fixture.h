// The index and geometry files interceptor.qlf's tests build by hand, shared
// with the fuzz seeds.
#pragma once
#include <gtest/gtest.h>
#include <random>
#include "interceptor/hp2_geometry.h"
#include "interceptor/hp2_index.h"
#include "platform/prompt.h"
#include "platform/scripted.h"
#include "support/filter_harness.h"

namespace interceptortest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;

inline Bytes Vertex(float x, float y, float z, float u, float v) {
    return Cat({F32(x), F32(y), F32(z), F32(9), F32(0), F32(0), F32(1), F32(9), F32(u), F32(v)});
}

// Mesh "body" at 0: four vertices, strip 0 1 2 2 3 (one triangle); mesh
// "wheel" after it: four vertices, strip 0 1 2 3 (two triangles).
inline Bytes Geometry() {
    Bytes body = Cat({Vertex(1, 2, 3, 0.1f, 0.2f), Vertex(4, 5, 6, 0.3f, 0.4f), Vertex(7, 8, 9, 0.5f, 0.6f),
                      Vertex(1, 1, 1, 0.7f, 0.8f), U32(0xDEAD), U16(0), U16(1), U16(2), U16(2), U16(3)});
    Bytes wheel = Cat({Vertex(0, 0, 0, 0, 0), Vertex(1, 0, 0, 1, 0), Vertex(0, 1, 0, 0, 1), Vertex(1, 1, 0, 1, 1),
                       U32(0), U16(0), U16(1), U16(2), U16(3)});
    return Cat({body, wheel});
}
// body: 4 x 40 + 4 + 10 = 174 = 0xAE bytes.
inline const char* const kIndex = "body 0 5 4 1\r\nwheel ae 4 4 2\n\nnot read 0 0 0 0\n";

struct Model {
    qltest::TempFiles files;
    std::string index;
    Model(const std::string& text = kIndex, const Bytes& geometry = Geometry(), const char* oName = "car.o") {
        index = files.write("car.hp2", Bytes(text.begin(), text.end()));
        files.write(oName, geometry);
    }
};

}  // namespace interceptortest
