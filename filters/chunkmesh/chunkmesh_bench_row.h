// chunkmesh.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format.
#pragma once

constexpr FilterCase kRow{.extension = "3ds", .maxVertices = 65535, .maxFaces = 65535};
