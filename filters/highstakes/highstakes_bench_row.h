// highstakes.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format.
#pragma once

constexpr FilterCase kRow{.extension = "fce", .maxVertices = 126 * 126, .maxFaces = 2 * 125 * 125};
