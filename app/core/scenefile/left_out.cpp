/*
 * Each non-zero counter adds one sentence on a line of its own, and the heading goes in front only
 * if some line was added. The parser asks for the text after it has settled the face materials,
 * because that step counts the faces with missing materials.
 */
#include "core/scenefile/left_out.h"

namespace qlm {

namespace {

// The two forms carry the verb where it has to agree: 1 gives "1 object chunk holds", 3 gives "3
// object chunks hold".
std::string Count(uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string LeftOutMessage(const tLeftOut& left) {
    std::string text;
    if (left.objectsBeyond)
        text += "\n" + Count(left.objectsBeyond, "object", "objects") + " beyond the " +
                std::to_string(left.declaredObjects) + " the file declares " +
                (left.objectsBeyond == 1 ? "was" : "were") + " not read.";
    if (left.emptyObjects)
        text += "\n" + Count(left.emptyObjects, "object chunk holds", "object chunks hold") +
                " nothing (the first is object " + std::to_string(left.firstEmpty) +
                "): " + (left.emptyObjects == 1 ? "it opens as an empty object" : "they open as empty objects") +
                ", without name, vertices or faces.";
    if (left.missingMaterialFaces)
        text += "\n" + Count(left.missingMaterialFaces, "face names", "faces name") +
                " a material the file does not hold (up to material " + std::to_string(left.highestMissing) +
                "): no material was made for " +
                (left.missingMaterialFaces == 1 ? "it, and it keeps its material number."
                                                : "them, and they keep their material numbers.");
    if (text.empty()) return text;
    return "Not all of the file was read:" + text;
}

}  // namespace qlm
