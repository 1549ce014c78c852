/*
 * Turns the Dummy Light list into chunk bytes and back. Saving encodes the whole list in memory
 * and writes it in one call. Loading runs in three steps: the payload is read, decoded into loose
 * records that belong to no list, and then adopted, which is where id clashes are settled and
 * scene objects redirected. The file position is finally set behind the last whole record,
 * whatever was read before.
 */
#include "sightline/logic/light_chunk.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "dravel/bytes.h"
#include "dravel/file.h"
#include "dravel/objectset.h"

namespace sightline {

namespace {

// The result is 1 to 64, so it fits the single length byte: "abc" gives 4, an empty name 1.
size_t NameBytes(const DummyLightRecord& r) { return strnlen(r.name, sizeof r.name - 1) + 1; }

// Field order and widths must match ReadPhase; the eight 4-byte fields make up the 32 bytes per
// phase that the size sums count on.
void WritePhase(ByteWriter& out, const DummyLightPhase& p) {
    out.WriteU32LE(p.time);
    out.WriteU32LE(p.colour);
    out.WriteF32LE(p.opacity);
    out.WriteF32LE(p.rotation);
    out.WriteF32LE(p.xStretch);
    out.WriteF32LE(p.yStretch);
    out.WriteF32LE(p.fovRange);
    out.WriteU32LE(p.reserved);
}

DummyLightPhase ReadPhase(ByteReader& in) {
    DummyLightPhase p;
    p.time = in.ReadU32LE();
    p.colour = in.ReadU32LE();
    p.opacity = in.ReadF32LE();
    p.rotation = in.ReadF32LE();
    p.xStretch = in.ReadF32LE();
    p.yStretch = in.ReadF32LE();
    p.fovRange = in.ReadF32LE();
    p.reserved = in.ReadU32LE();
    return p;
}

// The bytes of the record that starts at the reader's position, or 0 when
// its head does not fit.
size_t RecordBytesAhead(const ByteReader& in) {
    // 13 bytes are three 4-byte words and the name's length byte, the least from which the
    // record's size can be worked out.
    if (in.Remaining() < 13) return 0;
    const uint8_t* at = in.Data() + in.Position();
    uint32_t phases;
    std::memcpy(&phases, at + 8, 4);  // little-endian hosts only, as the whole program
    // 29 is the 13-byte head plus four 4-byte fields behind the name. A 4-byte name and 2 phases
    // give 29 + 4 + 64 = 97. The sum is 64 bits wide so that a huge phase count cannot wrap round
    // to a small size.
    const uint64_t size = 29ull + at[12] + 32ull * phases;
    return size <= in.Remaining() ? static_cast<size_t>(size) : 0;
}

}  // namespace

size_t ChunkRecordSize(const DummyLightRecord& r) { return 29 + NameBytes(r) + 32 * size_t(r.phaseCount); }

std::vector<uint8_t> EncodeLightChunk(const DummyLightList& list) {
    if (!list.First()) return {};
    ByteWriter out;
    out.WriteU32LE(CH_DUMMY_LIGHTS);
    // Holds the place of the payload size, which is known only after the records are written.
    out.WriteU32LE(0);
    for (const DummyLightRecord* r = list.First(); r; r = r->next) {
        out.WriteU32LE(r->id);
        out.WriteU32LE(r->reserved);
        out.WriteU32LE(r->phaseCount);
        const size_t name = NameBytes(*r);
        out.WriteU8(static_cast<uint8_t>(name));
        out.WriteBytes(r->name, name - 1);
        out.WriteU8(0);
        out.WriteU32LE(r->textureSample);
        out.WriteF32LE(r->size);
        out.WriteU32LE(r->options);
        out.WriteU32LE(r->duration);
        for (uint32_t i = 0; i < r->phaseCount && i < kMaxPhases; ++i) WritePhase(out, r->phases[i]);
    }
    std::vector<uint8_t> bytes = out.Take();
    // The size leaves out the 8 bytes of chunk id and size word.
    const uint32_t payload = static_cast<uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) bytes[4 + size_t(i)] = static_cast<uint8_t>(payload >> (8 * i));
    return bytes;
}

LightChunkRead DecodeLightChunk(std::span<const uint8_t> payload) {
    LightChunkRead result;
    ByteReader in(payload);
    while (!in.AtEnd()) {
        const size_t size = RecordBytesAhead(in);
        if (size == 0) break;
        // The record gets a reader of its own, so the outer one already stands at the next record
        // when this one is dropped.
        ByteReader rec = in.ReadSub(size);
        result.consumed = in.Position();
        DummyLightRecord r;
        InitDummyLight(r);
        r.id = rec.ReadU32LE();
        r.reserved = rec.ReadU32LE();
        r.phaseCount = rec.ReadU32LE();
        const size_t nameBytes = rec.ReadU8();
        const std::span<const uint8_t> name = rec.ReadSpan(nameBytes);
        std::memset(r.name, 0, sizeof r.name);
        // The length byte may say up to 255, so the copy stops at the first zero, the stored
        // length or 63 bytes, whichever comes first.
        const size_t copy =
            std::min(strnlen(reinterpret_cast<const char*>(name.data()), name.size()), sizeof r.name - 1);
        std::memcpy(r.name, name.data(), copy);
        r.textureSample = rec.ReadU32LE();
        r.size = rec.ReadF32LE();
        r.options = rec.ReadU32LE();
        r.duration = rec.ReadU32LE();
        if (r.phaseCount < 2 || r.phaseCount > kMaxPhases) continue;
        for (uint32_t i = 0; i < r.phaseCount; ++i) r.phases[i] = ReadPhase(rec);
        if (!rec.Ok()) break;
        if (r.duration == 0) r.duration = 1;
        r.frame = 0;
        r.next = nullptr;
        result.records.push_back(r);
    }
    return result;
}

void AdoptLightRecords(DummyLightList& list, const std::vector<DummyLightRecord>& records, tObjectSet* objects) {
    std::set<uint32_t> before;
    uint32_t top = 0;
    for (const DummyLightRecord* r = list.First(); r; r = r->next) {
        before.insert(r->id);
        top = std::max(top, r->id);
    }
    // Stored ids count too, or a fresh id could equal that of a record further on in the chunk.
    for (const DummyLightRecord& r : records) top = std::max(top, r.id);
    uint32_t fresh = top + 1;
    std::set<uint32_t> seen;
    std::map<uint32_t, uint32_t> renamed;
    for (const DummyLightRecord& stored : records) {
        auto* r = new DummyLightRecord(stored);
        const bool first = seen.insert(stored.id).second;
        // With ids 1 and 2 in the list and 2, 5, 5 in the chunk, fresh ids start at 6: the 2
        // becomes 6, the first 5 stays and the second becomes 7. Only 2 to 6 is noted for the
        // objects.
        if (stored.id == 0 || before.count(stored.id) || !first) {
            r->id = fresh++;
            // The scene's objects refer to the first record of an id.
            if (first && stored.id != 0) renamed[stored.id] = r->id;
        }
        list.PushFront(r);
    }
    if (!objects || renamed.empty()) return;
    for (int i = 0; i < objects->count; ++i) {
        tObject& o = objects->objects[i];
        auto it = renamed.find(o.GetMiscFlag(3));
        // Misc value 3 is taken as a light id only on objects with the Dummy Light preset. Any
        // such object in the set that holds a renamed id is redirected, whichever record it meant
        // before.
        if (it != renamed.end() && o.visual.presetId == kDummyLightId) o.SetMiscFlag(3, it->second);
    }
}

void WriteLightChunk(const DummyLightList& list, CFile* file) {
    if (!file) return;
    const std::vector<uint8_t> bytes = EncodeLightChunk(list);
    if (!bytes.empty()) file->Write(bytes.data(), bytes.size());
}

DWORD ReadLightChunk(DummyLightList& list, CFile* file, int chunkId, int payloadSize, tObjectSet* objects) {
    // A negative size has to be turned away before the cast to size_t makes it enormous.
    if (static_cast<uint32_t>(chunkId) != CH_DUMMY_LIGHTS || !file || payloadSize < 0) return 0;
    const uint64_t start = file->GetPosition();
    std::vector<uint8_t> payload(static_cast<size_t>(payloadSize));
    // A short read shrinks the payload to the bytes that really arrived.
    payload.resize(file->Read(payload.data(), payload.size()));
    const LightChunkRead read = DecodeLightChunk(payload);
    AdoptLightRecords(list, read.records, objects);
    // A damaged tail is left unread, so the host reports the size mismatch.
    file->Seek(static_cast<int64_t>(start + read.consumed), CFile::begin);
    return static_cast<DWORD>(read.consumed);
}

}  // namespace sightline
