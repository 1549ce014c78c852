// sportscar.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format, the one largest sheet its files hold and its settings dialogs.
#pragma once

constexpr FilterCase kRow{.extension = "vrl",
                          .maxVertices = 1 << 20,
                          .maxFaces = 1 << 20,
                          .triangles = 2L * kLargestSideQuads * kLargestSideQuads,
                          .exported = 0,
                          .dialogs = true,
                          .dialogButton = 1000};
