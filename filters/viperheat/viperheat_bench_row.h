// viperheat.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format, the groups the export names and its settings dialogs.
#pragma once

// A Viper Racing car: its groups as the export names them.
const char* const kGroups[] = {"car[0]", "car[1]", "car[2]", "car[3]"};

constexpr FilterCase kRow{.extension = "mod",
                          .maxVertices = 7000,
                          .maxFaces = 7000,
                          .triangles = 4 * 6962,
                          .exported = 256,
                          .dialogs = true,
                          .names = kGroups,
                          .nameCount = int(std::size(kGroups)),
                          .dialogButton = 1000};
