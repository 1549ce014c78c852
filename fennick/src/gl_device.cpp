// The engine's device on fixed-function OpenGL.
#include "gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <QOpenGLFunctions_2_0>

#include "fennick/textureset.h"
#include "gl_transform.h"

namespace fennick_gl {

namespace {

// Emulates a Direct3D 7 style device on OpenGL's fixed pipeline. The setters only write to state_,
// a record of render states, texture stages, matrices, viewport and material; ApplyMaterial does
// so too, creating textures where needed. Draw makes the context current and translates the record
// through ApplyState and ApplyStages before it sends the vertices, so a changed setting shows with
// the next draw. Textures are GL names listed in surfaces_, and keyed_ maps a texture and colour
// range to a copy with those texels transparent. Rectangles count rows from the top and are
// flipped where GL needs it.
constexpr GLenum FIRST_VERTEX_CONVENTION = 0x8E4D;

GLenum CompareFunc(DWORD f) {
    switch (f) {
        case D3DCMP_NEVER: return GL_NEVER;
        case D3DCMP_LESS: return GL_LESS;
        case D3DCMP_EQUAL: return GL_EQUAL;
        case D3DCMP_LESSEQUAL: return GL_LEQUAL;
        case D3DCMP_GREATER: return GL_GREATER;
        case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

// The two sides need different fallbacks: an unknown source becomes one and an unknown destination
// zero, which together overwrite the pixel as if blending were off.
GLenum BlendFactor(DWORD f, bool source) {
    switch (f) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT: return source ? GL_SRC_ALPHA_SATURATE : GL_ONE;
        default: return source ? GL_ONE : GL_ZERO;
    }
}

// Unpacks 0xAARRGGBB into red, green, blue and alpha from 0 to 1: 0xFF404040 gives 0.251 three
// times, then 1.
void ColourFloats(DWORD argb, float out[4]) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float((argb >> 24) & 0xFF) / 255.0f;
}

void ValueFloats(const D3DCOLORVALUE& c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// One side of a texture combiner: mode, up to three sources, scale.
struct tCombine {
    GLint mode = GL_MODULATE;
    DWORD arg[3] = {D3DTA_TEXTURE, D3DTA_CURRENT, D3DTA_CURRENT};
    GLint thirdSource = GL_PREVIOUS;  // the interpolation weight's alpha
    float scale = 1.0f;
};

// Translates one stage operation into a GL combiner. Interpolation yields arg1 * w + arg2 * (1 -
// w), with w the alpha of thirdSource, which is how the blend operations weigh their arguments.
// The 2X and 4X forms become a scale on the result.
tCombine CombineOf(DWORD op, DWORD arg1, DWORD arg2, bool alpha) {
    tCombine c;
    c.arg[0] = arg1;
    c.arg[1] = arg2;
    switch (op) {
        case D3DTOP_SELECTARG1: c.mode = GL_REPLACE; break;
        case D3DTOP_SELECTARG2:
            c.mode = GL_REPLACE;
            // GL_REPLACE reads source 0 alone, so the second argument has to move there.
            c.arg[0] = arg2;
            break;
        case D3DTOP_MODULATE: break;
        case D3DTOP_MODULATE2X: c.scale = 2.0f; break;
        case D3DTOP_MODULATE4X: c.scale = 4.0f; break;
        case D3DTOP_ADDSIGNED: c.mode = GL_ADD_SIGNED; break;
        case D3DTOP_ADDSIGNED2X:
            c.mode = GL_ADD_SIGNED;
            c.scale = 2.0f;
            break;
        case D3DTOP_SUBTRACT: c.mode = GL_SUBTRACT; break;
        // Sums one combiner cannot weigh come out as a plain sum.
        case D3DTOP_ADD:
        case D3DTOP_ADDSMOOTH:
        case D3DTOP_MODULATEALPHA_ADDCOLOR:
        case D3DTOP_MODULATECOLOR_ADDALPHA:
        case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
        case D3DTOP_MODULATEINVCOLOR_ADDALPHA: c.mode = GL_ADD; break;
        case D3DTOP_BLENDDIFFUSEALPHA:
            c.mode = GL_INTERPOLATE;
            c.thirdSource = GL_PRIMARY_COLOR;
            break;
        case D3DTOP_BLENDTEXTUREALPHA:
        case D3DTOP_BLENDTEXTUREALPHAPM:
            c.mode = GL_INTERPOLATE;
            c.thirdSource = GL_TEXTURE;
            break;
        case D3DTOP_BLENDFACTORALPHA:
            c.mode = GL_INTERPOLATE;
            c.thirdSource = GL_CONSTANT;
            break;
        case D3DTOP_BLENDCURRENTALPHA:
            c.mode = GL_INTERPOLATE;
            c.thirdSource = GL_PREVIOUS;
            break;
        // The dot product is a colour mode; the alpha combiner has none and multiplies instead.
        case D3DTOP_DOTPRODUCT3: c.mode = alpha ? GL_MODULATE : GL_DOT3_RGB; break;
        default: break;  // premodulation and the rest: modulate
    }
    return c;
}

// On the first unit GL_PREVIOUS is the lit or vertex colour, which is also what the current
// argument means on stage 0.
GLint SourceOf(DWORD arg) {
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_CURRENT: return GL_PREVIOUS;
        case D3DTA_TEXTURE: return GL_TEXTURE;
        case D3DTA_TFACTOR: return GL_CONSTANT;
        default: return GL_PRIMARY_COLOR;  // diffuse, specular
    }
}

// The alpha combiner accepts alpha operands only, so the alpha side ignores the colour variants.
// The replicate flag makes the colour side read alpha as well.
GLint OperandOf(DWORD arg, bool alpha) {
    bool useAlpha = alpha || (arg & D3DTA_ALPHAREPLICATE);
    bool complement = arg & D3DTA_COMPLEMENT;
    if (useAlpha) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// Writes to the active texture unit, so ApplyStages selects the unit first. The scale is set even
// when it is 1: it stays with the unit, and a 2X left by an earlier draw would brighten this one.
void SetCombine(QOpenGLFunctions_2_0* gl, const tCombine& c, bool alpha) {
    const GLenum sources[3] = {GLenum(alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB),
                               GLenum(alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB),
                               GLenum(alpha ? GL_SOURCE2_ALPHA : GL_SOURCE2_RGB)};
    const GLenum operands[3] = {GLenum(alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB),
                                GLenum(alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB),
                                GLenum(alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB)};
    gl->glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, c.mode);
    for (int i = 0; i < 2; ++i) {
        gl->glTexEnvi(GL_TEXTURE_ENV, sources[i], SourceOf(c.arg[i]));
        gl->glTexEnvi(GL_TEXTURE_ENV, operands[i], OperandOf(c.arg[i], alpha));
    }
    gl->glTexEnvi(GL_TEXTURE_ENV, sources[2], c.thirdSource);
    gl->glTexEnvi(GL_TEXTURE_ENV, operands[2], GL_SRC_ALPHA);
    gl->glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, c.scale);
}

bool IsBumpOp(DWORD op) { return op == D3DTOP_BUMPENVMAP || op == D3DTOP_BUMPENVMAPLUMINANCE; }

bool IsBlendOp(DWORD op) { return op >= D3DTOP_BLENDDIFFUSEALPHA && op <= D3DTOP_BLENDCURRENTALPHA; }

// D3DCOLOR words to the RGBA bytes OpenGL reads.
std::vector<uint8_t> ColourBytes(const uint8_t* base, int stride, int offset, DWORD count) {
    std::vector<uint8_t> out(size_t(count) * 4);
    for (DWORD i = 0; i < count; ++i) {
        DWORD c;
        // Copying the bytes works wherever stride and offset put the word, aligned or not.
        // 0x80FF4020 becomes the bytes FF 40 20 80.
        std::memcpy(&c, base + size_t(i) * size_t(stride) + size_t(offset), 4);
        out[i * 4 + 0] = uint8_t(c >> 16);
        out[i * 4 + 1] = uint8_t(c >> 8);
        out[i * 4 + 2] = uint8_t(c);
        out[i * 4 + 3] = uint8_t(c >> 24);
    }
    return out;
}

// The OpenGL primitive; false for a type the device does not know.
bool PrimitiveOf(DWORD type, GLenum& mode) {
    switch (type) {
        case D3DPT_POINTLIST: mode = GL_POINTS; return true;
        case D3DPT_LINELIST: mode = GL_LINES; return true;
        case D3DPT_LINESTRIP: mode = GL_LINE_STRIP; return true;
        case D3DPT_TRIANGLELIST: mode = GL_TRIANGLES; return true;
        case D3DPT_TRIANGLESTRIP: mode = GL_TRIANGLE_STRIP; return true;
        case D3DPT_TRIANGLEFAN: mode = GL_TRIANGLE_FAN; return true;
        default: return false;
    }
}

}  // namespace

tDeviceState DefaultDeviceState(int width, int height) {
    tDeviceState s;
    auto& r = s.render;
    r[D3DRENDERSTATE_ZENABLE] = 1;
    r[D3DRENDERSTATE_FILLMODE] = D3DFILL_SOLID;
    r[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
    r[D3DRENDERSTATE_ZWRITEENABLE] = 1;
    r[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    r[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    r[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    r[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
    r[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
    r[D3DRENDERSTATE_SPECULARENABLE] = 1;
    r[D3DRENDERSTATE_TEXTUREFACTOR] = 0xFFFFFFFF;
    r[D3DRENDERSTATE_LIGHTING] = 1;
    r[D3DRENDERSTATE_AMBIENT] = 0;
    r[D3DRENDERSTATE_COLORVERTEX] = 1;
    r[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    r[D3DRENDERSTATE_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    r[D3DRENDERSTATE_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    r[D3DRENDERSTATE_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    for (int i = 0; i < D3D_TEXTURE_STAGES; ++i) {
        auto& st = s.stage[size_t(i)];
        // Just stage 0 starts switched on. A disabled stage ends the chain in ApplyStages, so
        // stages have to be enabled without gaps.
        st[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        st[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        st[D3DTSS_TEXCOORDINDEX] = DWORD(i);
    }
    s.world = s.view = s.projection = Identity();
    s.viewport = RECT{0, 0, width, height};
    s.material.diffuse = s.material.ambient = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    return s;
}

// Walks the vertex fields in their fixed order, adding up offsets. Position, normal and one
// texture pair give normal 12, tex 24 and stride 32; a D3DTLVERTEX gives diffuse 16, tex 24 and
// stride 32. An unsupported position type returns the default layout, which DrawPrimitive detects
// by its zero stride.
tVertexLayout LayoutOf(DWORD fvf) {
    tVertexLayout l;
    int at = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ: at = 12; break;
        case D3DFVF_XYZRHW:
            at = 16;
            l.pretransformed = true;
            break;
        default: return tVertexLayout{};
    }
    if (fvf & D3DFVF_NORMAL) {
        l.normal = at;
        at += 12;
    }
    if (fvf & D3DFVF_RESERVED1) at += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        l.diffuse = at;
        at += 4;
    }
    // The specular colour is not recorded, but the texture offset has to step over it.
    if (fvf & D3DFVF_SPECULAR) at += 4;
    int pairs = int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    if (pairs > 0) l.tex = at;
    l.stride = at + pairs * 8;
    return l;
}

tVertexLayout BlockLayout() {
    tVertexLayout l;
    l.stride = int(sizeof(tBlockVertex));
    l.normal = int(offsetof(tBlockVertex, normal));
    l.tex = int(offsetof(tBlockVertex, u));
    return l;
}

// The target must already have its size and must outlive the device, which keeps a reference to
// it. The function looked up may be null; ApplyState tests it before the call.
tGLDevice::tGLDevice(tGLTarget& target) : target_(target), state_(DefaultDeviceState(target.Width(), target.Height())) {
    provoking_ = reinterpret_cast<ProvokingProc>(target_.Proc("glProvokingVertex"));
}

tGLDevice::~tGLDevice() { ReleaseAll(); }

// Deletes the textures and forgets their names. The stages are cleared too, so that a later draw
// does not use a deleted name. Deleting needs a current context; without one the names are just
// dropped.
void tGLDevice::ReleaseAll() {
    if (!surfaces_.empty() && target_.MakeCurrent()) {
        for (uintptr_t s : surfaces_) {
            GLuint name = GLuint(s);
            target_.GL()->glDeleteTextures(1, &name);
        }
    }
    surfaces_.clear();
    keyed_.clear();
    state_.texture.fill(0);
}

// ---- surfaces ----

uintptr_t tGLDevice::CreateSurface(const DWORD* pixels, int width, int height, tPixelOrder order) {
    // The pixel count is multiplied in 64 bits, so large sides cannot wrap past the limit. The
    // driver's own limit on a side is checked later, as asking for it needs a current context. 0
    // stands for failure throughout, since GL does not hand out 0 as a texture name.
    if (!pixels || width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > MAX_TEXTURE_PIXELS) return 0;
    if (!target_.MakeCurrent()) return 0;
    QOpenGLFunctions_2_0* gl = target_.GL();
    GLint maxSize = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) return 0;
    GLuint name = 0;
    gl->glGenTextures(1, &name);
    if (!name) return 0;
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, name);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Set before the upload, because GL builds the smaller levels when level 0 is loaded. The
    // mipmap filter above needs them: a texture with missing levels is treated as if texturing
    // were off.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Rows from the top: v = 0 is the image's first row, as the device expects.
    if (order == tPixelOrder::RGBA)
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, pixels);
    else
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    surfaces_.insert(name);
    return name;
}

// Releases a surface together with the keyed copies made from it. Erasing the name first makes a
// second release, or one of an unknown name, do nothing. Stages that still hold the surface are
// cleared, so ApplyStages does not bind a deleted texture.
void tGLDevice::ReleaseSurface(uintptr_t surface) {
    if (!surfaces_.erase(surface)) return;
    for (auto it = keyed_.begin(); it != keyed_.end();) {
        if (std::get<0>(it->first) == surface) {
            ReleaseSurface(it->second);
            it = keyed_.erase(it);
        } else {
            ++it;
        }
    }
    for (uintptr_t& t : state_.texture)
        if (t == surface) t = 0;
    if (target_.MakeCurrent()) {
        GLuint name = GLuint(surface);
        target_.GL()->glDeleteTextures(1, &name);
    }
}

// Creates a texture's surface on first use and stores it in the texture itself. The stored name is
// reused only while IsSurface accepts it; otherwise the image is uploaded again. A failed upload
// stores 0, so the next request makes another attempt.
uintptr_t tGLDevice::TextureSurface(tTextureSet& textures, int index) {
    tTexture* t = textures.GetTexture(index);
    if (!t) return 0;
    if (t->surface && IsSurface(t->surface)) return t->surface;
    const tTextureImage* image = textures.GetImage(index);
    if (!image) return 0;
    t->surface = CreateSurface(image->pixels.data(), image->width, image->height, tPixelOrder::RGBA);
    return t->surface;
}

// Returns a copy of the texture whose texels inside the colour range have alpha 0, cached by base
// surface and range. The set's own image stays unchanged, as it also serves the unkeyed surface.
// If the copy cannot be made, the unkeyed surface is returned and the object still shows its
// texture.
uintptr_t tGLDevice::KeyedSurface(tTextureSet& textures, int index, DWORD low, DWORD high) {
    uintptr_t base = TextureSurface(textures, index);
    if (!base) return 0;
    auto key = std::make_tuple(base, low, high);
    auto found = keyed_.find(key);
    if (found != keyed_.end() && IsSurface(found->second)) return found->second;
    const tTextureImage* image = textures.GetImage(index);
    if (!image) return base;
    // The key range is two COLORREFs (0x00BBGGRR); pixels are R<<24|G<<16|B<<8|A.
    auto inRange = [low, high](DWORD p) {
        for (int c = 0; c < 3; ++c) {
            // Channel c sits at bit 24 - 8c in the pixel but at 8c in the key. With low and high
            // both 0x0000FF the red pixel 0xFF0000FF matches and ends as 0xFF000000. The bounds
            // are inclusive, and one channel outside them is enough to keep the texel.
            DWORD v = (p >> (24 - 8 * c)) & 0xFF;
            DWORD lo = (low >> (8 * c)) & 0xFF, hi = (high >> (8 * c)) & 0xFF;
            if (v < lo || v > hi) return false;
        }
        return true;
    };
    std::vector<DWORD> keyedPixels(image->pixels);
    for (DWORD& p : keyedPixels)
        if (inRange(p)) p &= 0xFFFFFF00u;
    uintptr_t made = CreateSurface(keyedPixels.data(), image->width, image->height, tPixelOrder::RGBA);
    if (!made) return base;
    keyed_[key] = made;
    return made;
}

// ---- material ----

void tGLDevice::ApplyMaterial(const tMaterialRecord& record, tTextureSet& textures, DWORD, DWORD deviceFlags) {
    // From here the record becomes stage, blend and fill states. Slots without a usable texture or
    // operation are passed over and the rest packed onto consecutive units, because ApplyStages
    // stops at the first disabled stage. Culling, depth and lighting are left as the caller set
    // them.
    state_.material = record.material;
    int unit = 0;
    for (int slot = 0; slot < TEXTURE_SLOTS && unit < D3D_TEXTURE_STAGES; ++slot) {
        int index = record.textureIndex[slot];
        DWORD op = record.textureOp[slot];
        if (index < 0) continue;
        // 0 counts as unset: the primary slot then multiplies, the other slots stay off.
        if (op == 0) op = slot == TS_PRIMARY ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        if (op == D3DTOP_DISABLE || IsBumpOp(op) || op > D3DTOP_DOTPRODUCT3) continue;
        uintptr_t surface = (slot == TS_PRIMARY && record.alpha.kind == ALPHA_COLOR_KEY)
                                ? KeyedSurface(textures, index, record.colorKey.low, record.colorKey.high)
                                : TextureSurface(textures, index);
        if (!surface) continue;
        auto& st = state_.stage[size_t(unit)];
        st[D3DTSS_COLOROP] = op;
        st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        // The material's alpha carries through; a plain texture's alpha
        // multiplies it on the first stage.
        st[D3DTSS_ALPHAOP] = (unit == 0 && !IsBlendOp(op)) ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
        st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // ApplyStages reads just the high half of this value, which selects generated coordinates;
        // Draw gives the units the same texture pair from the vertex.
        st[D3DTSS_TEXCOORDINDEX] = slot == TS_REFLECTION ? D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR : 0;
        state_.texture[size_t(unit)] = surface;
        ++unit;
    }
    // Units the previous material used beyond these are emptied, or its textures would show on
    // this one.
    for (int i = unit; i < D3D_TEXTURE_STAGES; ++i) {
        state_.stage[size_t(i)][D3DTSS_COLOROP] = D3DTOP_DISABLE;
        state_.stage[size_t(i)][D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
        state_.texture[size_t(i)] = 0;
    }

    auto& r = state_.render;
    // Both are switched off first, so an opaque material does not inherit blending or testing from
    // the one before.
    r[D3DRENDERSTATE_ALPHABLENDENABLE] = 0;
    r[D3DRENDERSTATE_ALPHATESTENABLE] = 0;
    switch (record.alpha.kind) {
        case ALPHA_BLEND:
            r[D3DRENDERSTATE_ALPHABLENDENABLE] = 1;
            // A stored factor of 0 counts as unset and gives ordinary transparency: the colour
            // times its alpha plus the background times 1 - alpha.
            r[D3DRENDERSTATE_SRCBLEND] = record.blend.source ? record.blend.source : D3DBLEND_SRCALPHA;
            r[D3DRENDERSTATE_DESTBLEND] = record.blend.dest ? record.blend.dest : D3DBLEND_INVSRCALPHA;
            break;
        case ALPHA_TEST:
            r[D3DRENDERSTATE_ALPHATESTENABLE] = 1;
            r[D3DRENDERSTATE_ALPHAREF] = record.alpha.reference;
            r[D3DRENDERSTATE_ALPHAFUNC] = record.alpha.func ? record.alpha.func : D3DCMP_GREATEREQUAL;
            break;
        case ALPHA_COLOR_KEY:
            // Keyed texels have alpha 0; filtering blends them with their
            // neighbours, so the edge lies half way.
            r[D3DRENDERSTATE_ALPHATESTENABLE] = 1;
            r[D3DRENDERSTATE_ALPHAREF] = 0x7F;
            r[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_GREATER;
            break;
        default: break;
    }
    // Two flag bits select the style: none set gives wireframe, both give flat shading, one alone
    // gives smooth shading. This overwrites the fill mode, so a caller that needs another has to
    // set it after the material.
    DWORD shading = deviceFlags & 0x600;
    r[D3DRENDERSTATE_FILLMODE] = shading == 0 ? D3DFILL_WIREFRAME : D3DFILL_SOLID;
    r[D3DRENDERSTATE_SHADEMODE] = shading == 0x600 ? D3DSHADE_FLAT : D3DSHADE_GOURAUD;
}

// ---- state ----

void tGLDevice::SetViewport(const RECT& rect) {
    // An inverted rectangle keeps the old viewport. An empty one is stored, and draws made under
    // it produce nothing.
    if (rect.right < rect.left || rect.bottom < rect.top) return;
    state_.viewport = rect;
}

void tGLDevice::SetRenderState(DWORD state, DWORD value) {
    // Numbers past the table are ignored here and read back as 0 by GetRenderState, so a state the
    // table has no room for does no harm to its neighbours.
    if (state < state_.render.size()) state_.render[state] = value;
}

DWORD tGLDevice::GetRenderState(DWORD state) const { return state < state_.render.size() ? state_.render[state] : 0; }

void tGLDevice::SetTexture(DWORD stage, uintptr_t surface) {
    if (stage < DWORD(D3D_TEXTURE_STAGES)) state_.texture[stage] = surface;
}

uintptr_t tGLDevice::GetTexture(DWORD stage) const {
    return stage < DWORD(D3D_TEXTURE_STAGES) ? state_.texture[stage] : 0;
}

void tGLDevice::SetTextureStageState(DWORD stage, DWORD type, DWORD value) {
    if (stage < DWORD(D3D_TEXTURE_STAGES) && type < DWORD(tDeviceState::STAGE_STATES))
        state_.stage[stage][type] = value;
}

DWORD tGLDevice::GetTextureStageState(DWORD stage, DWORD type) const {
    if (stage < DWORD(D3D_TEXTURE_STAGES) && type < DWORD(tDeviceState::STAGE_STATES)) return state_.stage[stage][type];
    return 0;
}

void tGLDevice::SetTransform(DWORD which, const D3DMATRIX& matrix) {
    switch (which) {
        case D3DTRANSFORMSTATE_WORLD: state_.world = matrix; break;
        case D3DTRANSFORMSTATE_VIEW: state_.view = matrix; break;
        case D3DTRANSFORMSTATE_PROJECTION: state_.projection = matrix; break;
        default: break;
    }
}

D3DMATRIX tGLDevice::GetTransform(DWORD which) const {
    switch (which) {
        case D3DTRANSFORMSTATE_WORLD: return state_.world;
        case D3DTRANSFORMSTATE_VIEW: return state_.view;
        case D3DTRANSFORMSTATE_PROJECTION: return state_.projection;
        default: return Identity();
    }
}

void tGLDevice::SetLightDirection(const tPOINT* direction) {
    // A null direction makes the light shine from the eye along the line of sight. The old
    // direction is kept but has no effect until one is passed again.
    state_.headlight = direction == nullptr;
    if (direction) state_.lightDirection = *direction;
}

// ---- drawing ----

void tGLDevice::ApplyViewport() {
    // GL counts rows from the bottom, hence the height minus the bottom edge: in a target 600
    // high, a viewport from 100 to 300 starts at 300. The scissor cuts off wide points that would
    // spill over the edge, and a viewport wholly outside the target gets a zero scissor, so
    // nothing is drawn.
    QOpenGLFunctions_2_0* gl = target_.GL();
    const RECT& v = state_.viewport;
    int h = target_.Height();
    gl->glViewport(v.left, h - v.bottom, v.right - v.left, v.bottom - v.top);
    RECT clip;
    gl->glEnable(GL_SCISSOR_TEST);
    if (target_.Clip(v, clip))
        gl->glScissor(clip.left, h - clip.bottom, clip.right - clip.left, clip.bottom - clip.top);
    else
        gl->glScissor(0, 0, 0, 0);
}

// Clears the part of the rectangle that lies inside both the viewport and the target; a null
// rectangle means the whole viewport. It sets the scissor and write masks itself, so it can run
// before the first draw.
void tGLDevice::Clear(const RECT* rect, DWORD flags, DWORD colour, float depth, DWORD stencil) {
    if (!target_.MakeCurrent()) return;
    const RECT& v = state_.viewport;
    RECT r = rect ? RECT{std::max(rect->left, v.left), std::max(rect->top, v.top), std::min(rect->right, v.right),
                         std::min(rect->bottom, v.bottom)}
                  : v;
    RECT clip;
    if (!target_.Clip(r, clip)) return;
    QOpenGLFunctions_2_0* gl = target_.GL();
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) bits |= GL_COLOR_BUFFER_BIT;
    if (flags & D3DCLEAR_ZBUFFER) bits |= GL_DEPTH_BUFFER_BIT;
    if (flags & D3DCLEAR_STENCIL) bits |= GL_STENCIL_BUFFER_BIT;
    if (!bits) return;
    float c[4];
    ColourFloats(colour, c);
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(clip.left, target_.Height() - clip.bottom, clip.right - clip.left, clip.bottom - clip.top);
    // glClear obeys the write masks, and a draw with depth writes off leaves the depth mask
    // closed. Without opening the masks here, the clear would pass over that buffer.
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glDepthMask(GL_TRUE);
    gl->glStencilMask(0xFF);
    gl->glClearColor(c[0], c[1], c[2], c[3]);
    gl->glClearDepth(std::isfinite(depth) ? std::clamp(depth, 0.0f, 1.0f) : 1.0);
    gl->glClearStencil(GLint(stencil & 0xFF));
    gl->glClear(bits);
}

void tGLDevice::ApplyState(const tVertexLayout& layout, bool& lit) {
    QOpenGLFunctions_2_0* gl = target_.GL();
    const auto& r = state_.render;

    D3DMATRIX projection, modelView;
    if (layout.pretransformed) {
        // Pretransformed vertices are already in target pixels, so the GL viewport spans the whole
        // target and the device's viewport acts as a scissor alone.
        gl->glViewport(0, 0, target_.Width(), target_.Height());
        RECT clip;
        gl->glEnable(GL_SCISSOR_TEST);
        if (target_.Clip(state_.viewport, clip))
            gl->glScissor(clip.left, target_.Height() - clip.bottom, clip.right - clip.left, clip.bottom - clip.top);
        else
            gl->glScissor(0, 0, 0, 0);
        projection = ScreenProjection(target_.Width(), target_.Height());
        modelView = Identity();
    } else {
        ApplyViewport();
        const RECT& v = state_.viewport;
        projection = GLProjection(state_.projection, v.right - v.left, v.bottom - v.top);
        // The vertex goes through world, view, then the flip into GL's eye space, which looks
        // along negative z. Direct3D multiplies row vectors from the left, and such a matrix
        // stored by rows has the same memory layout as GL's column form, so it is loaded without a
        // transpose.
        modelView = Multiply(Multiply(state_.world, state_.view), EyeFlip());
    }
    gl->glMatrixMode(GL_PROJECTION);
    gl->glLoadMatrixf(&projection.m[0][0]);
    gl->glMatrixMode(GL_MODELVIEW);

    gl->glDisable(GL_STENCIL_TEST);
    gl->glDisable(GL_FOG);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // GL also stops writing depth while its depth test is off, whatever the write mask says.
    if (r[D3DRENDERSTATE_ZENABLE])
        gl->glEnable(GL_DEPTH_TEST);
    else
        gl->glDisable(GL_DEPTH_TEST);
    gl->glDepthFunc(CompareFunc(r[D3DRENDERSTATE_ZFUNC]));
    gl->glDepthMask(r[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);

    switch (r[D3DRENDERSTATE_FILLMODE]) {
        case D3DFILL_POINT: gl->glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
        case D3DFILL_WIREFRAME: gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
        default: gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    }
    gl->glShadeModel(r[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    if (state_.solidBehindLines) {
        gl->glEnable(GL_POLYGON_OFFSET_FILL);
        // Moves filled faces back by their slope plus one depth step. Polygons drawn as lines are
        // not affected, so edges at the same place stay in front.
        gl->glPolygonOffset(1.0f, 1.0f);
    } else {
        gl->glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // Direct3D takes a flat face's colour from its first vertex, GL by default from the last.
    // Where the driver lacks the function, GL's choice remains.
    if (provoking_) provoking_(FIRST_VERTEX_CONVENTION);

    // The picture is not mirrored, so the winding OpenGL sees is the one on
    // screen: the program's front faces run clockwise (seen from outside).
    gl->glFrontFace(GL_CW);
    // With clockwise as the front, culling clockwise faces means dropping GL's front side. Unknown
    // values cull the back, as the counter-clockwise setting does.
    switch (r[D3DRENDERSTATE_CULLMODE]) {
        case D3DCULL_NONE: gl->glDisable(GL_CULL_FACE); break;
        case D3DCULL_CW:
            gl->glEnable(GL_CULL_FACE);
            gl->glCullFace(GL_FRONT);
            break;
        default:
            gl->glEnable(GL_CULL_FACE);
            gl->glCullFace(GL_BACK);
            break;
    }

    if (r[D3DRENDERSTATE_ALPHATESTENABLE]) {
        gl->glEnable(GL_ALPHA_TEST);
        gl->glAlphaFunc(CompareFunc(r[D3DRENDERSTATE_ALPHAFUNC]), float(r[D3DRENDERSTATE_ALPHAREF] & 0xFF) / 255.0f);
    } else {
        gl->glDisable(GL_ALPHA_TEST);
    }
    if (r[D3DRENDERSTATE_ALPHABLENDENABLE]) {
        DWORD src = r[D3DRENDERSTATE_SRCBLEND], dst = r[D3DRENDERSTATE_DESTBLEND];
        // This value and the next set both factors at once, so the stored destination factor is
        // ignored.
        if (src == D3DBLEND_BOTHSRCALPHA) {
            src = D3DBLEND_SRCALPHA;
            dst = D3DBLEND_INVSRCALPHA;
        }
        if (src == D3DBLEND_BOTHINVSRCALPHA) {
            src = D3DBLEND_INVSRCALPHA;
            dst = D3DBLEND_SRCALPHA;
        }
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(BlendFactor(src, true), BlendFactor(dst, false));
    } else {
        gl->glDisable(GL_BLEND);
    }

    lit = r[D3DRENDERSTATE_LIGHTING] && !layout.pretransformed;
    if (lit) {
        // The light is placed in eye space (headlight) or in world space.
        if (state_.headlight) {
            // GL transforms a light's position by the modelview matrix of the moment. The identity
            // leaves it in eye space, where positive z points back at the viewer, and the last
            // component of 0 makes it a direction.
            gl->glLoadIdentity();
            const float toLight[4] = {0.0f, 0.0f, 1.0f, 0.0f};
            gl->glLightfv(GL_LIGHT0, GL_POSITION, toLight);
        } else {
            // The world matrix is left out because the direction is given in world space. It is
            // negated because it tells where the light travels, while GL asks where it comes from.
            D3DMATRIX viewOnly = Multiply(state_.view, EyeFlip());
            gl->glLoadMatrixf(&viewOnly.m[0][0]);
            const tPOINT& d = state_.lightDirection;
            const float toLight[4] = {-d.x, -d.y, -d.z, 0.0f};
            gl->glLightfv(GL_LIGHT0, GL_POSITION, toLight);
        }
        const float white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
        gl->glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        gl->glLightfv(GL_LIGHT0, GL_SPECULAR, white);
        // Light 0 adds no ambient of its own, so the global term set below is the sole source of
        // it.
        gl->glLightfv(GL_LIGHT0, GL_AMBIENT, black);
        gl->glEnable(GL_LIGHT0);
        for (int i = 1; i < 8; ++i) gl->glDisable(GLenum(GL_LIGHT0 + i));
        float ambient[4];
        ColourFloats(r[D3DRENDERSTATE_AMBIENT] | 0xFF000000u, ambient);
        gl->glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        gl->glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        // Highlights are added after texturing, so a dark texture does not swallow them.
        gl->glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        gl->glEnable(GL_NORMALIZE);
        gl->glEnable(GL_LIGHTING);

        // Switched off before the material is loaded: while colour tracking is on, glMaterial has
        // no effect on the tracked values.
        gl->glDisable(GL_COLOR_MATERIAL);
        const D3DMATERIAL7& m = state_.material;
        float c[4];
        ValueFloats(m.ambient, c);
        gl->glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
        ValueFloats(m.diffuse, c);
        gl->glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
        ValueFloats(m.emissive, c);
        gl->glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
        ValueFloats(m.specular, c);
        if (!r[D3DRENDERSTATE_SPECULARENABLE]) c[0] = c[1] = c[2] = 0.0f;
        gl->glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
        // GL accepts 0 to 128 and answers other values with an error, which would leave the
        // previous object's shininess in place.
        float power = std::isfinite(m.power) ? std::clamp(m.power, 0.0f, 128.0f) : 0.0f;
        gl->glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, power);
        if (r[D3DRENDERSTATE_COLORVERTEX] && layout.diffuse >= 0) {
            bool diffuse = r[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
            bool ambientFromVertex = r[D3DRENDERSTATE_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
            bool emissive = r[D3DRENDERSTATE_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1;
            // GL tracks a single choice at a time: ambient, diffuse, both, or emission. Emission
            // therefore follows the vertex colour only when neither of the others does.
            GLenum mode = GL_NONE;
            if (diffuse && ambientFromVertex)
                mode = GL_AMBIENT_AND_DIFFUSE;
            else if (diffuse)
                mode = GL_DIFFUSE;
            else if (ambientFromVertex)
                mode = GL_AMBIENT;
            else if (emissive)
                mode = GL_EMISSION;
            if (mode != GL_NONE) {
                // The mode goes first, because enabling copies the current colour at once into
                // whichever property is selected.
                gl->glColorMaterial(GL_FRONT_AND_BACK, mode);
                gl->glEnable(GL_COLOR_MATERIAL);
            }
        }
    } else {
        gl->glDisable(GL_LIGHTING);
        gl->glDisable(GL_COLOR_MATERIAL);
    }
    // Loaded after the light, which was placed under a matrix of its own; the vertices need the
    // full one.
    gl->glLoadMatrixf(&modelView.m[0][0]);
    ApplyStages(layout);
}

void tGLDevice::ApplyStages(const tVertexLayout& layout) {
    QOpenGLFunctions_2_0* gl = target_.GL();
    float factor[4];
    ColourFloats(state_.render[D3DRENDERSTATE_TEXTUREFACTOR], factor);
    bool chain = true;
    for (int unit = 0; unit < D3D_TEXTURE_STAGES; ++unit) {
        const auto& st = state_.stage[size_t(unit)];
        gl->glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        DWORD colourOp = st[D3DTSS_COLOROP];
        // Once a stage is off, the later ones are off as well. The loop still runs on, to unbind
        // what an earlier draw left on their units. A stage whose texture is missing is passed
        // over without ending the chain.
        if (colourOp == D3DTOP_DISABLE || colourOp == 0) chain = false;
        uintptr_t surface = state_.texture[size_t(unit)];
        bool use = chain && surface && IsSurface(surface) && !IsBumpOp(colourOp);
        gl->glDisable(GL_TEXTURE_GEN_S);
        gl->glDisable(GL_TEXTURE_GEN_T);
        if (!use) {
            gl->glDisable(GL_TEXTURE_2D);
            gl->glBindTexture(GL_TEXTURE_2D, 0);
            continue;
        }
        gl->glEnable(GL_TEXTURE_2D);
        gl->glBindTexture(GL_TEXTURE_2D, GLuint(surface));
        gl->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        gl->glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        SetCombine(gl, CombineOf(colourOp, st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2], false), false);
        DWORD alphaOp = st[D3DTSS_ALPHAOP];
        // A stage with a colour operation but no alpha operation has to hand the incoming alpha
        // on, so the alpha combiner is set to copy it.
        tCombine alpha = (alphaOp == D3DTOP_DISABLE || alphaOp == 0)
                             ? CombineOf(D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_CURRENT, true)
                             : CombineOf(alphaOp, st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2], true);
        SetCombine(gl, alpha, true);
        // Both kinds of generated coordinates become GL's sphere map, which works from the
        // eye-space position and normal, so it needs vertices with normals.
        DWORD generate = st[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000u;
        if (generate == D3DTSS_TCI_CAMERASPACENORMAL || generate == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR) {
            gl->glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            gl->glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            gl->glEnable(GL_TEXTURE_GEN_S);
            gl->glEnable(GL_TEXTURE_GEN_T);
        } else if (layout.tex < 0) {
            // Without a texture pair in the vertex a fixed one is set, because the unit's current
            // pair may be left over from an earlier draw.
            gl->glMultiTexCoord2f(GLenum(GL_TEXTURE0 + unit), 0.0f, 0.0f);
        }
    }
    gl->glActiveTexture(GL_TEXTURE0);
}

// Draws straight from the caller's memory, which must hold count vertices of layout.stride bytes
// and is not read after the call. Vertex colours take precedence over the colour argument, and
// without either the colour is white. Unknown types and empty input draw nothing.
void tGLDevice::Draw(DWORD type, const tVertexLayout& layout, const void* vertices, DWORD count, bool useColour,
                     DWORD colour, float pointSize) {
    GLenum mode = GL_POINTS;
    if (!PrimitiveOf(type, mode) || !vertices || count == 0 || layout.stride <= 0) return;
    if (count > DWORD(INT32_MAX)) return;
    if (!target_.MakeCurrent()) return;
    QOpenGLFunctions_2_0* gl = target_.GL();
    bool lit = false;
    ApplyState(layout, lit);
    gl->glPointSize(std::clamp(pointSize, 1.0f, 64.0f));
    gl->glLineWidth(1.0f);

    const auto* base = static_cast<const uint8_t*>(vertices);
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glVertexPointer(3, GL_FLOAT, layout.stride, base);
    if (layout.normal >= 0) {
        gl->glEnableClientState(GL_NORMAL_ARRAY);
        gl->glNormalPointer(GL_FLOAT, layout.stride, base + layout.normal);
    } else {
        gl->glNormal3f(0.0f, 0.0f, 0.0f);
    }
    // Declared outside the branch because GL reads the array during glDrawArrays, so the bytes
    // have to live until then.
    std::vector<uint8_t> colours;
    if (layout.diffuse >= 0) {
        colours = ColourBytes(base, layout.stride, layout.diffuse, count);
        gl->glEnableClientState(GL_COLOR_ARRAY);
        gl->glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
    } else {
        float c[4] = {1, 1, 1, 1};
        // With lighting on this colour does not show, because ApplyState tracks vertex colours
        // only for layouts that have them. Flat colours need lighting off.
        if (useColour) ColourFloats(colour, c);
        gl->glColor4f(c[0], c[1], c[2], c[3]);
    }
    if (layout.tex >= 0) {
        for (int unit = 0; unit < D3D_TEXTURE_STAGES; ++unit) {
            gl->glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
            gl->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            gl->glTexCoordPointer(2, GL_FLOAT, layout.stride, base + layout.tex);
        }
    }
    gl->glDrawArrays(mode, 0, GLsizei(count));
    // The arrays are switched off again, so that a later draw with another layout does not read
    // through these old pointers.
    for (int unit = 0; unit < D3D_TEXTURE_STAGES; ++unit) {
        gl->glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
        gl->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    gl->glClientActiveTexture(GL_TEXTURE0);
    gl->glDisableClientState(GL_COLOR_ARRAY);
    gl->glDisableClientState(GL_NORMAL_ARRAY);
    gl->glDisableClientState(GL_VERTEX_ARRAY);
}

void tGLDevice::DrawPrimitive(DWORD type, DWORD fvf, const void* vertices, DWORD count) {
    tVertexLayout layout = LayoutOf(fvf);
    if (layout.stride == 0) return;
    Draw(type, layout, vertices, count);
}

// Compares the depth ProbeSphere gives for the sphere with the one stored at a single pixel, so
// the depth buffer must already hold the scene. 0 means visible and is also the answer when the
// probe is invalid, the context is not available or the pixel lies off the target, so uncertain
// cases count as visible.
DWORD tGLDevice::ComputeSphereVisibility(const tPOINT& centre, float radius) {
    const tSphereProbe probe =
        ProbeSphere(centre, radius, state_.world, state_.view, state_.projection, state_.viewport);
    if (!probe.valid || !target_.MakeCurrent()) return 0;
    RECT pixel;
    if (!target_.Clip(RECT{probe.x, probe.y, probe.x + 1, probe.y + 1}, pixel)) return 0;
    float stored = 1.0f;
    target_.GL()->glReadPixels(pixel.left, target_.Height() - pixel.bottom, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                               &stored);
    // A little slack, so that a surface at the sphere's own depth does not hide it.
    constexpr float kSlack = 1e-5f;
    // A stored depth of 0.5 hides a probe at 0.6, whereas 0.6 does not hide one at 0.600005, which
    // is within the slack.
    return stored + kSlack < probe.depth ? D3DSTATUS_ZNOTVISIBLE : 0;
}

}  // namespace fennick_gl
