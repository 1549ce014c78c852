// rallytwo.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format, the car parts the export names, and its files gzip streams at level 7.
#pragma once

// Car parts of the Colin McRae Rally 2 models.
const char* const kParts[] = {"LFWhl", "RFWhl", "LRWhl", "RRWhl", "Front",  "Inter",  "Glass", "Body",
                              "Hood",  "RBump", "Trunk", "Tail",  "RSpoil", "Lights", "Under", "Roof"};

constexpr FilterCase kRow{.extension = "c3d",
                          .maxVertices = 65536,
                          .maxFaces = 65536,
                          .names = kParts,
                          .nameCount = int(std::size(kParts)),
                          .gzipLevel = 7};
