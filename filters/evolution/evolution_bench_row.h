// evolution.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format and its settings dialogs.
#pragma once

constexpr FilterCase kRow{.extension = "smf",
                          .maxVertices = 1 << 20,
                          .maxFaces = 1 << 20,
                          .exported = 0,
                          .dialogs = true,
                          .dialogButton = 1000,
                          .text = true};
