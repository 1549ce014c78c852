// Arc cosines four at a time, with the C library's own steps.
//
// The C library of the platform (glibc 2.36) computes acosf in single
// precision after the classic freely distributed math library (Sun
// Microsystems, 1993: "Permission to use, copy, modify, and distribute this
// software is freely granted, provided that this notice is preserved"):
// acos(x) = pi/2 - (x + x r(x^2)) for |x| < 0.5, and from
// z = (1 - |x|) / 2, s = sqrt(z) above, with one rational r(z) = p(z) / q(z)
// in every range.  The same operations in the same order on four lanes give
// the same bits, lane by lane; every lane takes all three ranges and keeps
// its own.  A NaN or a value outside [-1, 1] goes to std::acos.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "dravel/vertex_normals.h"

namespace {

constexpr float kPi = 3.1415925026e+00f;             // 0x40490fda
constexpr float kPio2Hi = 1.5707962513e+00f;         // 0x3fc90fda
constexpr float kPio2Lo = 7.5497894159e-08f;         // 0x33a22168
constexpr float kP0 = 1.6666667163e-01f;             // 0x3e2aaaab
constexpr float kP1 = -3.2556581497e-01f;            // 0xbea6b090
constexpr float kP2 = 2.0121252537e-01f;             // 0x3e4e0aa8
constexpr float kP3 = -4.0055535734e-02f;            // 0xbd241146
constexpr float kP4 = 7.9153501429e-04f;             // 0x3a4f7f04
constexpr float kP5 = 3.4793309169e-05f;             // 0x3811ef08
constexpr float kQ1 = -2.4033949375e+00f;            // 0xc019d139
constexpr float kQ2 = 2.0209457874e+00f;             // 0x4001572d
constexpr float kQ3 = -6.8828397989e-01f;            // 0xbf303361
constexpr float kQ4 = 7.7038154006e-02f;             // 0x3d9dc62e
constexpr float kAtMinusOne = kPi + 2.0f * kPio2Lo;  // acos(-1), as the library adds it
constexpr float kAtTiny = kPio2Hi + kPio2Lo;         // acos(x) for |x| <= 2^-26

inline __m128 Set(float f) { return _mm_set1_ps(f); }
inline __m128 Blend(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
inline __m128 Bits(uint32_t bits) { return _mm_castsi128_ps(_mm_set1_epi32(int(bits))); }

// The four arc cosines of x, whose lanes all lie in [-1, 1].
__m128 ArcCosine4(__m128 x) {
    const __m128i bits = _mm_and_si128(_mm_castps_si128(x), _mm_set1_epi32(0x7fffffff));
    const __m128 ax = _mm_castsi128_ps(bits);
    const __m128 one = Set(1.0f), half = Set(0.5f);
    // Below one half (|x| < 0x3f000000): z = x^2; else z = (1 - |x|) / 2.
    const __m128 low = _mm_castsi128_ps(_mm_cmplt_epi32(bits, _mm_set1_epi32(0x3f000000)));
    const __m128 z = Blend(low, _mm_mul_ps(x, x), _mm_mul_ps(_mm_sub_ps(one, ax), half));
    __m128 p = _mm_add_ps(Set(kP4), _mm_mul_ps(z, Set(kP5)));
    p = _mm_add_ps(Set(kP3), _mm_mul_ps(z, p));
    p = _mm_add_ps(Set(kP2), _mm_mul_ps(z, p));
    p = _mm_add_ps(Set(kP1), _mm_mul_ps(z, p));
    p = _mm_add_ps(Set(kP0), _mm_mul_ps(z, p));
    p = _mm_mul_ps(z, p);
    __m128 q = _mm_add_ps(Set(kQ3), _mm_mul_ps(z, Set(kQ4)));
    q = _mm_add_ps(Set(kQ2), _mm_mul_ps(z, q));
    q = _mm_add_ps(Set(kQ1), _mm_mul_ps(z, q));
    q = _mm_add_ps(one, _mm_mul_ps(z, q));
    const __m128 r = _mm_div_ps(p, q);
    // |x| < 0.5: pi/2 - (x - (pio2_lo - x r)).
    const __m128 middle = _mm_sub_ps(Set(kPio2Hi), _mm_sub_ps(x, _mm_sub_ps(Set(kPio2Lo), _mm_mul_ps(x, r))));
    const __m128 s = _mm_sqrt_ps(z);
    // x <= -0.5: pi - 2 (s + (r s - pio2_lo)).
    const __m128 w = _mm_sub_ps(_mm_mul_ps(r, s), Set(kPio2Lo));
    const __m128 sum = _mm_add_ps(s, w);
    const __m128 negative = _mm_sub_ps(Set(kPi), _mm_add_ps(sum, sum));
    // x >= 0.5: 2 (df + (r s + c)), df being s with its lower 12 bits
    // cleared and c = (z - df^2) / (s + df).
    const __m128 df = _mm_and_ps(s, Bits(0xfffff000u));
    const __m128 c = _mm_div_ps(_mm_sub_ps(z, _mm_mul_ps(df, df)), _mm_add_ps(s, df));
    const __m128 high = _mm_add_ps(df, _mm_add_ps(_mm_mul_ps(r, s), c));
    const __m128 positive = _mm_add_ps(high, high);
    const __m128 sign = _mm_cmplt_ps(x, _mm_setzero_ps());
    __m128 result = Blend(low, middle, Blend(sign, negative, positive));
    // |x| <= 2^-26 (0x32800000) and |x| = 1.
    const __m128 tiny = _mm_castsi128_ps(_mm_cmplt_epi32(bits, _mm_set1_epi32(0x32800001)));
    result = Blend(tiny, Set(kAtTiny), result);
    const __m128 unit = _mm_cmpeq_ps(ax, one);
    return Blend(unit, Blend(sign, Set(kAtMinusOne), _mm_setzero_ps()), result);
}

}  // namespace

void ArcCosines(const float* cosines, float* angles, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 x = _mm_loadu_ps(cosines + i);
        // Lanes outside [-1, 1] (NaN among them) are the library's.
        const __m128 inside = _mm_cmple_ps(_mm_and_ps(x, Bits(0x7fffffffu)), Set(1.0f));
        _mm_storeu_ps(angles + i, ArcCosine4(x));
        if (_mm_movemask_ps(inside) != 0xF)
            for (int k = i; k < i + 4; ++k)
                if (!(std::fabs(cosines[k]) <= 1.0f)) angles[k] = std::acos(cosines[k]);
    }
    if (i < n) {
        float in[4] = {0, 0, 0, 0}, out[4];
        std::memcpy(in, cosines + i, sizeof(float) * size_t(n - i));
        ArcCosines(in, out, 4);
        std::memcpy(angles + i, out, sizeof(float) * size_t(n - i));
    }
}
