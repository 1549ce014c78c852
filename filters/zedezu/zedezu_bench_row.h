// zedezu.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format.  A .fff file holds the one object the export is asked to write.
#pragma once

constexpr FilterCase kRow{
    .extension = "fff", .maxVertices = 1 << 20, .maxFaces = 1 << 20, .exported = 0x103, .objectPerFile = true};
