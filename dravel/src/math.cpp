// Vector and matrix arithmetic.
#include "dravel/math.h"

#include <algorithm>

int sgn(float v) { return v < 0.0f ? -1 : 1; }

float DotProduct(const tPOINT& a, const tPOINT& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

tPOINT CrossProduct(const tPOINT& a, const tPOINT& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float VectLen(const tPOINT& v) { return std::sqrt(DotProduct(v, v)); }

float Dist3D(const tPOINT& a, const tPOINT& b) { return VectLen(a - b); }

// Returns the length v had before the call, so a caller can detect a degenerate vector. Below
// MINFLOAT v stays as it was, which avoids a division by zero.
float NormalizeVector(tPOINT& v) {
    float len = VectLen(v);
    if (len >= MINFLOAT) v = v / len;
    return len;
}

// Corner order picks the side: a = (0,0,0), b = (0,1,0), c = (1,0,0) gives (1,0,0) x (0,1,0) =
// (0,0,1), and swapping b and c gives (0,0,-1).
tPOINT GetNormal(const tPOINT& a, const tPOINT& b, const tPOINT& c) {
    // Faces run clockwise seen from outside, so (c - a) x (b - a) points out.
    tPOINT n = CrossProduct(c - a, b - a);
    // NormalizeVector leaves a tiny vector unscaled, so corners on one line need this explicit
    // zero result.
    if (NormalizeVector(n) < MINFLOAT) return {0, 0, 0};
    return n;
}

float GetCosAB(const tPOINT& a, const tPOINT& b) {
    float la = VectLen(a), lb = VectLen(b);
    // A zero-length vector has no angle. A cosine of 1 stands for angle 0, so a weight taken
    // through acos becomes 0.
    if (la < MINFLOAT || lb < MINFLOAT) return 1.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
    // NaN.
    return std::clamp(DotProduct(a, b) / (la * lb), -1.0f, 1.0f);
}

void SetIdentityMatrix(tMATRIX& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = (r == c) ? 1.0f : 0.0f;
}

bool IsIdentityMatrix(const tMATRIX& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.m[r][c] != ((r == c) ? 1.0f : 0.0f)) return false;
    return true;
}

// With row vectors the product applies a first, then b. The result is built in t so that out may
// be the same matrix as a or b.
void MatrixMultiply(tMATRIX& out, const tMATRIX& a, const tMATRIX& b) {
    tMATRIX t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[r][k] * b.m[k][c];
            t.m[r][c] = s;
        }
    out = t;
}

// Reduces the left half of a 4x8 table to the identity while the right half, which starts as the
// identity, turns into the inverse. in is read completely before out is written, so both may be
// the same matrix.
int MatrixInvert(tMATRIX& out, const tMATRIX& in) {
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = in.m[r][c];
            a[r][c + 4] = (r == c) ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // No usable pivot means the matrix is singular. out is then a plain identity, and only the
        // 0 returned tells it from a real inverse.
        if (std::fabs(a[pivot][col]) < 1e-12) {
            SetIdentityMatrix(out);
            return 0;
        }
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
        // Saved first because the loop sets a[col][col] itself to 1, and later columns still need
        // the old value. f below is saved for the same reason.
        double d = a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            double f = a[r][col];
            if (f == 0.0) continue;
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = static_cast<float>(a[r][c + 4]);
    return 1;
}

void TransformPoint(tPOINT& out, const tPOINT& in, const tMATRIX& m) {
    // The copy lets out and in be the same point; otherwise out.y would be computed from the new
    // x.
    tPOINT p = in;
    out.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    out.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    out.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
}

// Leaves out row 3, the translation, so directions and offsets do not shift.
void TransformVector(tPOINT& out, const tPOINT& in, const tMATRIX& m) {
    tPOINT p = in;
    out.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0];
    out.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1];
    out.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2];
}

static tPOINT Row(const tMATRIX& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }
static void SetRow(tMATRIX& m, int r, const tPOINT& v) {
    m.m[r][0] = v.x;
    m.m[r][1] = v.y;
    m.m[r][2] = v.z;
}

tPOINT GetMatrixPosition(const tMATRIX& m) { return Row(m, 3); }
void SetMatrixPosition(tMATRIX& m, const tPOINT& p) { SetRow(m, 3, p); }
tPOINT GetMatrixXVector(const tMATRIX& m) { return Row(m, 0); }
tPOINT GetMatrixYVector(const tMATRIX& m) { return Row(m, 1); }
tPOINT GetMatrixZVector(const tMATRIX& m) { return Row(m, 2); }
void SetMatrixXVector(tMATRIX& m, const tPOINT& v) { SetRow(m, 0, v); }
void SetMatrixYVector(tMATRIX& m, const tPOINT& v) { SetRow(m, 1, v); }
void SetMatrixZVector(tMATRIX& m, const tPOINT& v) { SetRow(m, 2, v); }

// angle is in radians and axis may have any length; a zero axis leaves the identity. A quarter
// turn about (0,0,1) has c = 0, s = 1, t = 1, so row 0 becomes (0,1,0): x turns into y.
void SetRotationMatrix(tMATRIX& out, const tPOINT& axis, float angle) {
    SetIdentityMatrix(out);
    tPOINT k = axis;
    if (NormalizeVector(k) < MINFLOAT) return;
    // Rodrigues' formula for row vectors: row i is the image of basis vector i.
    double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
    double t = 1.0 - c;
    double x = k.x, y = k.y, z = k.z;
    double r[3][3] = {
        {t * x * x + c, t * x * y + s * z, t * x * z - s * y},
        {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
        {t * x * z + s * y, t * y * z - s * x, t * z * z + c},
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = static_cast<float>(r[i][j]);
}

void RotateAround(tPOINT& point, const tPOINT& axis, float angle, const tPOINT* centre) {
    tMATRIX r;
    SetRotationMatrix(r, axis, angle);
    tPOINT c = centre ? *centre : tPOINT{0, 0, 0};
    tPOINT p = point - c;
    TransformVector(p, p, r);
    point = p + c;
}
