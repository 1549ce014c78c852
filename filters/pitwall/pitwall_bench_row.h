// pitwall.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format.
#pragma once

constexpr FilterCase kRow{
    .extension = "gp4", .maxVertices = 1 << 30, .maxFaces = 1 << 30, .imported = 3, .exported = 3};
