// Vector and matrix arithmetic on tPOINT and tMATRIX.
//
// Matrices use row vectors: a point p becomes p * M; rows 0-2 are the X, Y
// and Z axes of the frame, row 3 its position.  Functions write their output
// first; an output may alias an input.
#pragma once
#include <cmath>
#include "sdk/types.h"

#ifndef M_PI
#define M_PI 3.14159265358979323846
#endif
// Largest float, and the smallest positive normal float (used as the
// "practically zero" threshold).  glibc's <math.h> may already define MAXFLOAT.
#ifndef MAXFLOAT
#define MAXFLOAT 3.40282347e+38F
#endif
#ifndef MINFLOAT
#define MINFLOAT 1.17549435e-38F
#endif

// Component-wise point arithmetic.
inline tPOINT operator+(const tPOINT& a, const tPOINT& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline tPOINT operator-(const tPOINT& a, const tPOINT& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline tPOINT operator-(const tPOINT& a) { return {-a.x, -a.y, -a.z}; }
inline tPOINT operator*(const tPOINT& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline tPOINT operator*(float k, const tPOINT& a) { return {a.x * k, a.y * k, a.z * k}; }
inline tPOINT operator/(const tPOINT& a, float k) { return {a.x / k, a.y / k, a.z / k}; }
inline tPOINT& operator+=(tPOINT& a, const tPOINT& b) {
    a = a + b;
    return a;
}
inline tPOINT& operator-=(tPOINT& a, const tPOINT& b) {
    a = a - b;
    return a;
}
inline tPOINT& operator*=(tPOINT& a, float k) {
    a = a * k;
    return a;
}
inline bool operator==(const tPOINT& a, const tPOINT& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const tPOINT& a, const tPOINT& b) { return !(a == b); }

inline tPOINT MakePoint(float x, float y, float z) { return {x, y, z}; }

// -1, 0 or 1; sgn(0) is 1 so that "sgn(0) * length" keeps a length.
QL_API int sgn(float v);

QL_API float DotProduct(const tPOINT& a, const tPOINT& b);
QL_API tPOINT CrossProduct(const tPOINT& a, const tPOINT& b);
QL_API float VectLen(const tPOINT& v);
QL_API float Dist3D(const tPOINT& a, const tPOINT& b);
// Scales v to unit length and returns its former length; a vector shorter
// than MINFLOAT is left unchanged.
QL_API float NormalizeVector(tPOINT& v);
// Unit outward normal (c - a) x (b - a) of a, b, c, whose corners run clockwise
// seen from outside (the facing rule stated at IsFaceVisible in view.h); zero
// when degenerate.
QL_API tPOINT GetNormal(const tPOINT& a, const tPOINT& b, const tPOINT& c);
// Cosine of the angle between two vectors, clamped to [-1, 1]; 1 when either is zero.
QL_API float GetCosAB(const tPOINT& a, const tPOINT& b);

QL_API void SetIdentityMatrix(tMATRIX& m);
QL_API bool IsIdentityMatrix(const tMATRIX& m);
// out = a * b: a point transformed by out is transformed by a, then by b.
QL_API void MatrixMultiply(tMATRIX& out, const tMATRIX& a, const tMATRIX& b);
// Returns 1 and the inverse, or 0 (out set to identity) for a singular matrix.
QL_API int MatrixInvert(tMATRIX& out, const tMATRIX& in);
// out = in * m, translation included.
QL_API void TransformPoint(tPOINT& out, const tPOINT& in, const tMATRIX& m);
// out = in * m without the translation row (directions, normals).
QL_API void TransformVector(tPOINT& out, const tPOINT& in, const tMATRIX& m);

QL_API tPOINT GetMatrixPosition(const tMATRIX& m);
QL_API void SetMatrixPosition(tMATRIX& m, const tPOINT& p);
QL_API tPOINT GetMatrixXVector(const tMATRIX& m);
QL_API tPOINT GetMatrixYVector(const tMATRIX& m);
QL_API tPOINT GetMatrixZVector(const tMATRIX& m);
QL_API void SetMatrixXVector(tMATRIX& m, const tPOINT& v);
QL_API void SetMatrixYVector(tMATRIX& m, const tPOINT& v);
QL_API void SetMatrixZVector(tMATRIX& m, const tPOINT& v);

// Rotation by `angle` radians about `axis` (right-hand rule: counter-clockwise
// when the axis points at the viewer), as a matrix and applied to a point.
// RotateAround turns about the line through `centre` along `axis`, or about
// the origin when centre is NULL.  A zero axis leaves the point unchanged.
QL_API void SetRotationMatrix(tMATRIX& out, const tPOINT& axis, float angle);
QL_API void RotateAround(tPOINT& point, const tPOINT& axis, float angle, const tPOINT* centre);
