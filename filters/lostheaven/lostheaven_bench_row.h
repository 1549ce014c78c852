// lostheaven.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format; both directions answer 3 when they are done.
#pragma once

constexpr FilterCase kRow{.extension = "4ds", .maxVertices = 65535, .maxFaces = 65535, .imported = 3, .exported = 3};
