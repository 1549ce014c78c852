// rawmesh.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format and the half scene its files hold.
#pragma once

constexpr FilterCase kRow{
    .extension = "bin", .maxVertices = 1 << 30, .maxFaces = 1 << 30, .triangles = kTriangles / 2, .exported = 256};
