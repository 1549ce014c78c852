// midtown.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format, the parts the export writes and its settings dialogs.
#pragma once

// A .geo file holds 99 999 vertices and elements; the exporter writes the
// objects bearing the game's standard part names.
const char* const kParts[] = {"BODY_H", "BODY_M", "BODY_L", "BODY_VL"};

constexpr FilterCase kRow{.extension = "geo",
                          .maxVertices = 12100,
                          .maxFaces = 23762,
                          .triangles = 4 * 23762,
                          .imported = 0x80000,
                          .exported = 0,
                          .dialogs = true,
                          .names = kParts,
                          .nameCount = int(std::size(kParts)),
                          .text = true};
