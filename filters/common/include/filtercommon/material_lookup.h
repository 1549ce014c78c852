// Finding an engine material by its name, the way a filter reuses a
// material an earlier object or file of the scene already made.
#pragma once

class CDirect3D;

namespace filterkit {

// How a material's name is compared with the text looked for.
enum class NameMatch {
    // The whole name, case counting, as the engine stores names (cut to its
    // 63 characters): the engine's own FM_NAME search.
    Exact,
    // The name holds the text somewhere, case counting.
    Contains,
    // The name turned to upper case (ASCII letters) holds the text, so a text
    // in upper case is found whatever the name's case.
    UpperCaseContains,
};

// The first material of `engine`, in record order, whose name matches
// `text`; -1 when none does, or for a NULL text.
int FindMaterialByName(const CDirect3D& engine, const char* text, NameMatch match = NameMatch::Exact);

}  // namespace filterkit
