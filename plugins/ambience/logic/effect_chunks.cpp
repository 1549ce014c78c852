/*
 * Turns the smoke and highlight lists into little-endian scene chunks and back. Encoding gathers
 * the records in one payload, and Chunk puts the id and size in front; decoding takes the payload
 * without that header. Decode runs the read function on a copy of the default record and passes
 * the result to a lambda that puts it in the list and settles its id, so a record that fails never
 * reaches the effects. The write and read functions of a record type must keep the same field
 * order and widths.
 */
#include "ambience/logic/effect_chunks.h"

#include <algorithm>
#include "dravel/bytes.h"

namespace ambience {

namespace {

// Names are cut at kMaxNameLength, and the length byte counts the closing zero: "Highlight" is
// written as 10, its nine letters and 0.
void WriteName(ByteWriter& out, const std::string& name) {
    const size_t length = std::min(name.size(), kMaxNameLength);
    out.WriteU8(static_cast<uint8_t>(length + 1));
    out.WriteBytes(name.data(), length);
    out.WriteU8(0);
}

// u8 L then L bytes ending in a zero; L from 1 to 64.
bool ReadName(ByteReader& in, std::string& name, std::string& why) {
    const uint8_t length = in.ReadU8();
    if (!in.Ok()) return why = "the name length is cut off", false;
    // Length 0 has to be refused here because bytes.back() below needs at least one byte.
    if (length == 0 || length > kMaxNameLength + 1) return why = "its name length is out of range", false;
    const std::span<const uint8_t> bytes = in.ReadSpan(length);
    if (!in.Ok()) return why = "its name is cut off", false;
    if (bytes.back() != 0) return why = "its name has no terminating zero", false;
    // Copies up to the first zero, so the check above is what keeps this read inside the span.
    name.assign(reinterpret_cast<const char*>(bytes.data()));
    return true;
}

std::vector<uint8_t> Chunk(uint32_t id, const ByteWriter& payload) {
    ByteWriter chunk;
    chunk.WriteU32LE(id);
    // The size counts the payload only, not the eight bytes of id and size.
    chunk.WriteU32LE(static_cast<uint32_t>(payload.Data().size()));
    chunk.WriteBytes(payload.Data());
    return chunk.Take();
}

void WriteSmoke(ByteWriter& out, const tSmokeMachine& m) {
    out.WriteU32LE(m.id);
    out.WriteU32LE(m.count);
    out.WriteF32LE(m.axis.x);
    out.WriteF32LE(m.axis.y);
    out.WriteF32LE(m.axis.z);
    out.WriteF32LE(m.size);
    out.WriteU32LE(m.lifetime);
    // The clamp keeps the loop inside m.keys and writes a count that ReadSmoke accepts, even for a
    // record whose keyCount is 0.
    const uint32_t keys = std::clamp<uint32_t>(m.keyCount, 1, kMaxKeys);
    out.WriteU32LE(keys);
    WriteName(out, m.name);
    for (uint32_t k = 0; k < keys; ++k) {
        const tSmokeKey& key = m.keys[k];
        out.WriteU32LE(key.tick);
        out.WriteU32LE(key.colour);
        out.WriteU32LE(key.reserved);
        for (float f : {key.speed, key.density, key.rotation, key.expansion, key.disperse}) out.WriteF32LE(f);
    }
}

bool ReadSmoke(ByteReader& in, tSmokeMachine& m, std::string& why) {
    m.id = in.ReadU32LE();
    m.count = in.ReadU32LE();
    m.axis.x = in.ReadF32LE();
    m.axis.y = in.ReadF32LE();
    m.axis.z = in.ReadF32LE();
    m.size = in.ReadF32LE();
    m.lifetime = in.ReadU32LE();
    m.keyCount = in.ReadU32LE();
    if (!in.Ok()) return why = "its header is cut off", false;
    if (m.keyCount < 1 || m.keyCount > kMaxKeys) return why = "its key count is out of range", false;
    // Has to be checked before the record is kept, since DecodeSmokeChunk then calls RespawnAll on
    // it.
    if (m.count > kMaxClouds) return why = "it asks for more than 4096 clouds", false;
    if (!ReadName(in, m.name, why)) return false;
    // A key takes 32 bytes, three 32-bit integers and five floats, so three keys need 96. Change
    // the number together with WriteSmoke.
    if (!in.CheckCount(m.keyCount, 32)) return why = "its keys are cut off", false;
    for (uint32_t k = 0; k < m.keyCount; ++k) {
        tSmokeKey& key = m.keys[k];
        key.tick = in.ReadU32LE();
        key.colour = in.ReadU32LE();
        key.reserved = in.ReadU32LE();
        for (float* f : {&key.speed, &key.density, &key.rotation, &key.expansion, &key.disperse}) *f = in.ReadF32LE();
    }
    return in.Ok();
}

void WriteHighlight(ByteWriter& out, const tHighlight& h) {
    out.WriteU32LE(h.id);
    // Same clamp as in WriteSmoke, for the same two reasons.
    const uint32_t keys = std::clamp<uint32_t>(h.keyCount, 1, kMaxKeys);
    out.WriteU32LE(keys);
    WriteName(out, h.name);
    out.WriteU32LE(h.sample);
    out.WriteF32LE(h.size);
    for (uint32_t k = 0; k < keys; ++k) {
        const tHighlightKey& key = h.keys[k];
        out.WriteU32LE(key.colour);
        for (float f : {key.opacity, key.rotation, key.expansion, key.position}) out.WriteF32LE(f);
    }
}

bool ReadHighlight(ByteReader& in, tHighlight& h, std::string& why) {
    h.id = in.ReadU32LE();
    h.keyCount = in.ReadU32LE();
    if (!in.Ok()) return why = "its header is cut off", false;
    if (h.keyCount < 1 || h.keyCount > kMaxKeys) return why = "its key count is out of range", false;
    if (!ReadName(in, h.name, why)) return false;
    h.sample = in.ReadU32LE();
    h.size = in.ReadF32LE();
    if (!in.Ok()) return why = "its settings are cut off", false;
    if (h.sample > kLastSample) return why = "its texture sample is out of range", false;
    // A key takes 20 bytes here: the colour and four floats.
    if (!in.CheckCount(h.keyCount, 20)) return why = "its keys are cut off", false;
    for (uint32_t k = 0; k < h.keyCount; ++k) {
        tHighlightKey& key = h.keys[k];
        key.colour = in.ReadU32LE();
        for (float* f : {&key.opacity, &key.rotation, &key.expansion, &key.position}) *f = in.ReadF32LE();
    }
    return in.Ok();
}

// Reads records until the payload ends or one fails; `keep` takes each good one.
template <class Record, class ReadFn, class KeepFn>
tChunkRead Decode(std::span<const uint8_t> payload, const char* what, Record fresh, ReadFn read, KeepFn keep) {
    tChunkRead result;
    ByteReader in(payload);
    // Every record read takes bytes, so the loop ends with the payload.
    while (in.Remaining() > 0) {
        // Starting from the defaults each time means key slots beyond the stored count hold
        // default values, not those of the previous record.
        Record r = fresh;
        std::string why;
        if (!read(in, r, why) || !in.Ok()) {
            if (why.empty()) why = "it is cut off";
            result.notes.push_back(std::string(what) + " " + std::to_string(result.records + 1) + " refused: " + why);
            break;
        }
        keep(std::move(r));
        // Moves on only after a record is kept. A highlight named "Highlight" with five keys takes
        // 127 bytes; if the record after it is broken, consumed stays at 127 and ReadChunk seeks
        // back to there.
        result.consumed = in.Position();
        ++result.records;
    }
    return result;
}

}  // namespace

std::vector<uint8_t> EncodeSmokeChunk(const std::list<tSmokeMachine>& list) {
    if (list.empty()) return {};
    ByteWriter payload;
    for (const tSmokeMachine& m : list) WriteSmoke(payload, m);
    return Chunk(CH_SMOKE_MACHINES, payload);
}

std::vector<uint8_t> EncodeHighlightChunk(const std::list<tHighlight>& list) {
    if (list.empty()) return {};
    ByteWriter payload;
    for (const tHighlight& h : list) WriteHighlight(payload, h);
    return Chunk(CH_HIGHLIGHTS, payload);
}

tChunkRead DecodeSmokeChunk(std::span<const uint8_t> payload, tEffects& effects) {
    return Decode(payload, "smoke machine", DefaultSmoke(), ReadSmoke, [&effects](tSmokeMachine&& m) {
        // The record joins the list first, because AdoptSmokeId compares addresses to leave it out
        // when it looks for another holder of its id. RespawnAll then works on the record in its
        // final place.
        tSmokeMachine& added = effects.smoke.emplace_front(std::move(m));
        AdoptSmokeId(effects, added);
        RespawnAll(added, effects.random);
    });
}

tChunkRead DecodeHighlightChunk(std::span<const uint8_t> payload, tEffects& effects) {
    return Decode(payload, "highlight", DefaultHighlight(), ReadHighlight, [&effects](tHighlight&& h) {
        tHighlight& added = effects.highlights.emplace_front(std::move(h));
        AdoptHighlightId(effects, added);
    });
}

}  // namespace ambience
