// Whether an object's faces name only vertices it has: the check an export
// makes before it reads a face's corners.  Each filter words its own
// refusal, so the check gives a value and no message.
#pragma once

class tObject;
class tFace;

namespace filterkit {

// Whether each of the face's three corners names a vertex of `object`.
bool CornersInside(const tObject& object, const tFace& face);

// The first face of `object` with a corner that names a vertex the object
// does not have; -1 when every corner names one of its vertices.
int FirstFaceOutside(const tObject& object);

}  // namespace filterkit
