/*
 * Converts between the link store and the bytes of its scene-file chunk. Encoding builds the
 * payload first, because the header in front of it needs the finished size. Decoding takes one
 * link at a time, tests it against the store as filled so far and appends it, so links already
 * stored win over later ones. It stops at the end mark, at the first length that does not fit, or
 * when the bytes run out.
 */
#include "lineage/logic/link_chunk.h"

#include "dravel/bytes.h"

namespace lineage {

namespace {

// An absent name and an empty one both become a bare zero length, so reading cannot tell them
// apart.
void WriteName(ByteWriter& out, const std::string* name) {
    const uint32_t length = name ? static_cast<uint32_t>(name->size()) : 0;
    out.WriteU32LE(length);
    if (length) out.WriteBytes(name->data(), length);
}

std::string Quote(const tName& name) { return name ? "\"" + *name + "\"" : "(none)"; }

}  // namespace

std::vector<uint8_t> EncodeLinkChunk(const tLinkStore& store) {
    ByteWriter payload;
    for (const tHierLink& link : store.Links()) {
        WriteName(payload, link.parent ? &*link.parent : nullptr);
        WriteName(payload, &link.child);
    }
    // The end mark cannot be mistaken for a root link, whose second length is not zero as long as
    // the child has a name.
    payload.WriteU32LE(0);
    payload.WriteU32LE(0);
    ByteWriter chunk;
    chunk.WriteU32LE(CH_HIERARCHY_LINKS);
    chunk.WriteU32LE(static_cast<uint32_t>(payload.Data().size()));
    chunk.WriteBytes(payload.Data());
    return chunk.Take();
}

tChunkRead DecodeLinkChunk(std::span<const uint8_t> payload, tLinkStore& store) {
    tChunkRead result;
    ByteReader in(payload);
    auto readName = [&in](tName& name) {
        const uint32_t length = in.ReadU32LE();
        if (!in.Ok() || length > in.Remaining()) return false;
        if (length == 0) {
            name.reset();
        } else {
            const std::span<const uint8_t> bytes = in.ReadSpan(length);
            name = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        return in.Ok();
    };
    // Every link takes at least 8 bytes, so the loop ends with the payload.
    while (in.Remaining() > 0) {
        tName parent, child;
        if (!readName(parent) || !readName(child)) {
            result.notes.push_back("the links chunk is cut short; the links before the damage were read");
            break;
        }
        // Moves on for refused links too, but not for one cut short. A root link "car" takes 4 + 4
        // + 3 = 11 bytes, and the end mark brings this to 19.
        result.consumed = in.Position();
        if (!parent && !child) {
            result.complete = true;
            break;
        }
        const std::string link = Quote(parent) + " -> " + Quote(child);
        if (!child) {
            result.notes.push_back("link " + link + " refused: it names no child");
        } else if (child->size() > kMaxLinkName || (parent && parent->size() > kMaxLinkName)) {
            result.notes.push_back("link refused: a name is longer than " + std::to_string(kMaxLinkName) + " bytes");
        } else if (store.FindChild(*child) != tLinkStore::npos) {
            result.notes.push_back("link " + link + " refused: the child has a link already");
        } else if (parent && store.ChainReaches(*parent, *child)) {
            // With wheel stored under car, a link putting car under wheel climbs from wheel to car
            // and is refused, as is a name under itself.
            result.notes.push_back("link " + link + " refused: it would close a loop");
        } else {
            store.PushBack({std::move(parent), std::move(*child)});
        }
    }
    return result;
}

}  // namespace lineage
