// The scene-data library's vertex transforms, in scene axes or in an
// object's own frame.
//
// The whole-object forms act on the vertices that qualify by the pick
// (marked, selected).  In an object's own frame each qualifying vertex is
// taken into the frame, changed there (about the frame's origin) and brought
// back; the other vertices are not touched at all.  Normals keep their length.
#pragma once
#include "dravel/object.h"
#include "reshaper/logic/axes.h"
#include "reshaper/logic/context.h"

namespace reshaper {

// A frame to work in: the scene's axes, or an object's local matrix.
class tFrame {
public:
    // The scene's axes.
    tFrame() = default;
    // The object's matrix; the scene's axes when it cannot be inverted.
    explicit tFrame(const tMATRIX& local);
    bool Local() const { return local_; }
    tPOINT PointIn(const tPOINT& p) const;
    tPOINT PointOut(const tPOINT& p) const;
    tPOINT VectorIn(const tPOINT& v) const;
    tPOINT VectorOut(const tPOINT& v) const;

private:
    bool local_ = false;
    tMATRIX toLocal_ = {};
    tMATRIX toScene_ = {};
};

// Scales about `centre` (given in the frame) by f per axis (tObject::Scale);
// in an object's own frame every qualifying vertex is taken in and out.
void ScaleObject(tObject& o, const tPOINT& f, const tPOINT& centre, tPick pick, const tFrame& frame);
// Flips the switched axes about `centre` (in the frame); normals flip too.
void MirrorObject(tObject& o, tAxes axes, const tPOINT& centre, tPick pick, const tFrame& frame);
// tNormalVertex::Scale of one vertex in the frame.
void ScaleVertex(tNormalVertex& v, const tPOINT& f, const tPOINT& centre, bool positions, bool normals,
                 const tFrame& frame);

// Moves the qualifying vertices by d and refreshes the object's box, in one
// pass over the vertex table (tObject::MoveOffset, then UpdateBox).
void MoveObject(tObject& o, const tPOINT& d, tPick pick);

// Turns the frame rows of a matrix about `axis`; the position turns about
// `centre` (about the scene origin for NULL).
void TurnFrame(tMATRIX& m, const tPOINT& axis, float angle, const tPOINT* centre);

}  // namespace reshaper
