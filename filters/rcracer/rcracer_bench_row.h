// rcracer.qlf in bench_filters (bench/filters_bench.cpp, which includes this
// file inside a namespace of the filter's own): the limits of one object in
// the format, the vehicle parts the export names and the folder of its own its files go into.
#pragma once

// Re-Volt vehicle parts, one .prm file each (the last character is the
// level of detail).
const char* const kParts[] = {"body.prm0",     "wheelfl.prm0",  "wheelfr.prm0",  "wheelbl.prm0",
                              "wheelbr.prm0",  "axlefl.prm0",   "axlefr.prm0",   "axlebl.prm0",
                              "axlebr.prm0",   "springfl.prm0", "springfr.prm0", "springbl.prm0",
                              "springbr.prm0", "aerial.prm0",   "spinner.prm0",  "bonnet.prm0"};

constexpr FilterCase kRow{.extension = "prm",
                          .maxVertices = 65535,
                          .maxFaces = 65535,
                          .exported = 0,
                          .names = kParts,
                          .nameCount = int(std::size(kParts)),
                          .ownFolder = true};
