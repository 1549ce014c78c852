/*
 * Checks face corners against the object's vertex list; -1 from the search means that no face is
 * outside, as for an object without faces.
 */
#include "filtercommon/face_corners.h"

#include "dravel/object.h"

namespace filterkit {

bool CornersInside(const tObject& object, const tFace& face) {
    for (int i : face.vertexIndex)
        if (!object.vertices.Valid(i)) return false;
    return true;
}

int FirstFaceOutside(const tObject& object) {
    for (int f = 0; f < object.faces.count; ++f)
        if (!CornersInside(object, object.faces.items[f])) return f;
    return -1;
}

}  // namespace filterkit
