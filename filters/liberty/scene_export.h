// From the scene to the stream's records: objects in a breadth-first frame
// order by their parent links, each frame's local matrix, the geometries of
// the objects that are not dummies in their frames' space, and one file
// material per engine material and face kind an object uses.  The scene's
// objects are only read.
#pragma once
#include <string>
#include <vector>

#include "liberty/rwstream.h"
#include "sdk/procparams.h"

class tObjectSet;
class CDirect3D;

namespace liberty {

// The objects' indices in frame order and each one's parent position in
// that order (-1 for a root).  The parents come through `request`
// (SR_HIER_GET_PARENT); objects whose parents loop end the order as roots.
struct FrameOrder {
    std::vector<int> objects;
    std::vector<int> parents;
};
FrameOrder MakeFrameOrder(const tObjectSet& objects, tSystemRequest request);

// The objects without faces (not dummies) the records do not hold as
// geometries, by name: left out, or, to keep the frames below them, written
// as frames without geometry (which read back as dummies).
struct Faceless {
    std::vector<std::string> leftOut;
    std::vector<std::string> asDummies;
};

// The records of the whole set.  False with `error` when the set is empty,
// no object has faces, or an object does not fit the format (too many
// vertices, a corner outside its vertex table, a number that is not
// finite).
bool BuildExportClump(const tObjectSet& objects, const CDirect3D& engine, tSystemRequest request, rwstream::Mode mode,
                      rwstream::Clump& clump, Faceless& faceless, std::string& error);

// The mask texture of a written texture name; "" for none.
std::string MaskName(const std::string& texture, bool blended, float alpha);

}  // namespace liberty
