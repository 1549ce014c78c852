// testdrive.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format, and each object written to a file of its own.
#pragma once

constexpr FilterCase kRow{
    .extension = "dat", .maxVertices = 65536, .maxFaces = 65536, .imported = 3, .exported = 256, .objectPerFile = true};
