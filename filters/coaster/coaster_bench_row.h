// coaster.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format.
#pragma once

constexpr FilterCase kRow{
    .extension = "mhx", .maxVertices = 32767, .maxFaces = 10922, .imported = 3, .exported = 0x103};
