// Reads a LightWave object file (IFF form "LWO2" or "LWOB", big-endian).
// Every chunk must lie inside the form and every read inside its chunk;
// point indices beyond the layer's points, tag pairs naming a polygon or a
// tag that does not exist and a cut file refuse the whole object.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "polyloader/lwo.h"

// What a layer keeps of its polygons: each whole, with its tags and normal
// (LwoLayer::polygons), or only the corners and their counts, all an import
// of positions and corners takes.  Both read, check and refuse the same
// bytes the same way.
enum class LwoPolygons { Kept, CornersOnly };

// The object; none when the bytes are refused, with the failing chunk's ID
// (0 when the form itself failed) and the offset of the failure.
std::unique_ptr<LwoObject> ReadLightWaveObject(std::span<const uint8_t> bytes, uint32_t* failId = nullptr,
                                               uint32_t* failPosition = nullptr,
                                               LwoPolygons polygons = LwoPolygons::Kept);

// The same from a file; none also when it does not open.
std::unique_ptr<LwoObject> LoadLightWaveObject(const std::string& path, uint32_t* failId = nullptr,
                                               uint32_t* failPosition = nullptr);

// Frees the object (the model's lists go with it).
void FreeLightWaveObject(std::unique_ptr<LwoObject>& object);
