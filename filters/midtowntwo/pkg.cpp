/*
 * Turns shader records into colours, and material colours into the bytes of a record, in a byte
 * form and a float form. ColourOf seeks to fixed offsets, so the two builders must keep their
 * field order and sizes in step with it.
 */
#include "midtowntwo/pkg.h"

#include "dravel/bytes.h"

namespace pkg {
namespace {

// NaN fails the first test and gives 0, so it does not reach the cast. The cast cuts instead of
// rounding: 0.5 becomes 127.5 and then 127.
uint8_t Byte255(float f) {
    const float scaled = f * 255.0f;
    if (!(scaled > 0)) return 0;
    if (scaled >= 255) return 255;
    return uint8_t(scaled);
}

}  // namespace

ShaderColour ColourOf(const Shader& shader, uint32_t type) {
    ShaderColour c;
    ByteReader in(shader.data.data(), shader.data.size());
    if (type == FLOAT_SHADERS) {
        const float r = in.ReadF32LE(), g = in.ReadF32LE(), b = in.ReadF32LE(), a = in.ReadF32LE();
        c.r = Byte255(r);
        c.g = Byte255(g);
        c.b = Byte255(b);
        c.a = Byte255(a);
        in.Seek(64);
        c.shine = in.ReadF32LE();
    } else {
        c.r = in.ReadU8();
        c.g = in.ReadU8();
        c.b = in.ReadU8();
        c.a = in.ReadU8();
        in.Seek(12);
        c.shine = in.ReadF32LE();
    }
    return c;
}

std::vector<uint8_t> ByteShaderData(const ShaderSource& s) {
    ByteWriter out;
    for (const float* colour : {s.ambient, s.diffuse})
        for (int i = 0; i < 4; ++i) out.WriteU8(i == 3 && !s.opaqueAlpha ? 0 : Byte255(colour[i]));
    // The two colours take 8 bytes and these zeros 4, so the float behind them lands at byte 12,
    // where ColourOf reads the shine.
    out.WriteZeros(4);
    out.WriteF32LE(0.5f);
    return out.Take();
}

std::vector<uint8_t> FloatShaderData(const ShaderSource& s) {
    ByteWriter out;
    for (const float* colour : {s.ambient, s.diffuse, s.specular})
        for (int i = 0; i < 4; ++i) out.WriteF32LE(i == 3 && !s.opaqueAlpha ? 0.0f : colour[i]);
    for (float f : {0.1f, 0.1f, 0.1f}) out.WriteF32LE(f);
    out.WriteF32LE(s.opaqueAlpha ? 1.0f : 0.0f);
    // 48 bytes of colours, 12 of the three floats and 4 of the next put this one at byte 64, the
    // place of the shine, and end the record at 68.
    out.WriteF32LE(-1.0f);
    return out.Take();
}

}  // namespace pkg
