// liberty.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format and its settings dialogs.
#pragma once

constexpr FilterCase kRow{
    .extension = "dff", .maxVertices = 65535, .maxFaces = 1 << 30, .exported = 3, .dialogs = true};
