// Chunk 0x1030 of the scene file: the Dummy Light records saved with the
// scene.  Per record: id, reserved word, phase count (u32 each), the name's
// length with its terminator (u8) and the name, texture sample, size,
// options and duration, then the phases in use (32 bytes each).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "sightline/logic/dummy_lights.h"

class CFile;
class tObjectSet;

namespace sightline {

constexpr uint32_t CH_DUMMY_LIGHTS = 0x1030;

// Bytes one record takes in the chunk.
size_t ChunkRecordSize(const DummyLightRecord& r);
// The whole chunk (id, payload size, records in list order); empty with no record.
std::vector<uint8_t> EncodeLightChunk(const DummyLightList& list);

struct LightChunkRead {
    std::vector<DummyLightRecord> records;  // in chunk order
    size_t consumed = 0;                    // bytes of the whole records read (dropped ones included)
};
// Reads the records of a payload.  Every record is checked against the
// bytes left before it is used: reading stops at one that runs past the
// payload.  A record whose phase count lies outside 2..20 is dropped; a name
// without its terminator within 64 bytes is cut to 63 characters; a duration
// of 0 becomes 1 tick.
LightChunkRead DecodeLightChunk(std::span<const uint8_t> payload);

// Takes the read records into the list, at its front in chunk order as the
// reader adds them.  A stored id that a record of the list (or an earlier
// one of the same chunk) already has is replaced by a fresh one, and the
// objects of `objects` (may be NULL) that refer to the stored id get the new
// one, so ids stay unique when a scene is merged into one that has records.
void AdoptLightRecords(DummyLightList& list, const std::vector<DummyLightRecord>& records, tObjectSet* objects);

// WriteChunks and ReadChunk of the plug-in: the file, chunk id and payload size
// come from the parameter block.  ReadChunk returns 0 for another id, else the
// payload bytes read.
void WriteLightChunk(const DummyLightList& list, CFile* file);
DWORD ReadLightChunk(DummyLightList& list, CFile* file, int chunkId, int payloadSize, tObjectSet* objects);

}  // namespace sightline
