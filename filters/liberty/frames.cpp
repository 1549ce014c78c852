/*
 * Converts between the stream's frame records and 4 by 4 matrices, and between the two axis
 * systems. Points are row vectors, so the leftmost matrix of a product applies first and the
 * position sits in row 3.
 */
#include "liberty/frames.h"

namespace liberty {

tMATRIX AxisMatrix() {
    tMATRIX s{};
    s.m[0][0] = -1;
    s.m[1][2] = 1;
    s.m[2][1] = 1;
    s.m[3][3] = 1;
    return s;
}

tMATRIX AxisSwapped(const tMATRIX& m) {
    tMATRIX out = m;
    for (int c = 0; c < 4; ++c) {
        out.m[0][c] = -m.m[0][c];
        out.m[1][c] = m.m[2][c];
        out.m[2][c] = m.m[1][c];
    }
    return out;
}

tMATRIX FrameMatrix(const rwstream::Frame& frame) {
    tMATRIX m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] = frame.rotation[r * 3 + c];
    m.m[3][0] = frame.position.x;
    m.m[3][1] = frame.position.y;
    m.m[3][2] = frame.position.z;
    m.m[3][3] = 1;
    return m;
}

void SetFrameMatrix(rwstream::Frame& frame, const tMATRIX& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) frame.rotation[r * 3 + c] = m.m[r][c];
    frame.position = rwstream::Vec3{m.m[3][0], m.m[3][1], m.m[3][2]};
}

tMATRIX WorldFrameMatrix(const std::vector<rwstream::Frame>& frames, size_t index) {
    tMATRIX world = FrameMatrix(frames[index]);
    // A root's parent of -1 becomes a huge p, but the parent test ends the loop before p is used
    // as an index. The step limit ends the walk should the parents loop.
    for (size_t steps = 0, p = size_t(frames[index].parent); frames[index].parent >= 0 && steps < frames.size();
         ++steps) {
        MatrixMultiply(world, world, FrameMatrix(frames[p]));
        if (frames[p].parent < 0) break;
        p = size_t(frames[p].parent);
    }
    return world;
}

}  // namespace liberty
