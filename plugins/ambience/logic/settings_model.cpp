/*
 * Translates between the effect records and what a generic settings dialog can show: names, text
 * fields and curve points. Each model holds the shared effects store and looks its record up by id
 * on every call, so an id that is gone yields empty text, no points or a refusal. Properties are
 * addressed by number, and that number ties together the name list, the labels, the tests for edit
 * and curve, and the access to key values. The base class handles the link to the scene's objects,
 * which carry the record id in misc flag 3.
 */
#include "ambience/logic/settings_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include "ambience/logic/render.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/visual.h"

namespace ambience {

namespace {

// A whole decimal number; nullopt-like false when the text holds none.
bool ReadNumber(const std::string& text, long long& out) {
    // Leading blanks are skipped here because from_chars does not accept them. Parsing stops at
    // the first other character, so "12ab" gives 12; an empty text, a leading plus sign or a
    // number too large for the type gives false.
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    return std::from_chars(begin, end, out).ec == std::errc{};
}

// The limit counts bytes of the string, not displayed characters.
std::string Cut(const std::string& name) { return name.substr(0, std::min(name.size(), kMaxNameLength)); }

// The plain mean of the three channels, scaled to 0..1; pure red 0xFF0000 gives 1/3. This is how a
// colour becomes a height on the curve.
double Brightness(uint32_t colour) {
    return (double((colour >> 16) & 0xFF) + double((colour >> 8) & 0xFF) + double(colour & 0xFF)) / (3.0 * 255.0);
}

// The reverse step sets all three channels alike, so moving a colour point replaces its hue with
// grey. A height of 0.5 rounds to 128 and gives 0x808080, with the top byte taken from keepHigh.
uint32_t Grey(double y, uint32_t keepHigh) {
    const uint32_t g = uint32_t(std::lround(std::clamp(y, 0.0, 1.0) * 255.0));
    return (keepHigh & 0xFF000000u) | g << 16 | g << 8 | g;
}

template <class Record>
std::vector<std::pair<std::string, uint32_t>> List(const std::list<Record>& records) {
    std::vector<std::pair<std::string, uint32_t>> out;
    for (const Record& r : records) out.emplace_back(r.name, r.id);
    return out;
}

// The order must match the name and label lists below, since the dialog passes its row number as
// the property. The range tests for edit and curve rely on it too.
enum tSmokeProperty {
    S_NAME,
    S_DURABILITY,
    S_CLOUDS,
    S_PHASES,
    S_COLOR,
    S_SPEED,
    S_DENSITY,
    S_ROTATION,
    S_EXPANSION,
    S_DISPERSE
};
// Bound to its name and label lists in the same way; the position comes last so that the curve
// properties form one unbroken range.
enum tHighlightProperty { H_NAME, H_TEXTURE, H_PHASES, H_COLOR, H_OPACITY, H_ROTATION, H_EXPANSION, H_DEGREE };

// Gives a pointer into the key so that reading and writing a point share one table. Null means the
// property is not a plain float; among the curve properties that is only the colour.
float* SmokeValue(tSmokeKey& k, int property) {
    switch (property) {
        case S_SPEED: return &k.speed;
        case S_DENSITY: return &k.density;
        case S_ROTATION: return &k.rotation;
        case S_EXPANSION: return &k.expansion;
        case S_DISPERSE: return &k.disperse;
        default: return nullptr;
    }
}

float* HighlightValue(tHighlightKey& k, int property) {
    switch (property) {
        case H_OPACITY: return &k.opacity;
        case H_ROTATION: return &k.rotation;
        case H_EXPANSION: return &k.expansion;
        // The degree property is the key's position itself, the same number that serves as the
        // horizontal coordinate of the other curves.
        case H_DEGREE: return &k.position;
        default: return nullptr;
    }
}

}  // namespace

// Answers with the one record that the selected objects of this effect share, or 0 if there is no
// such record.
uint32_t tEffectModel::SharedRecord(const tObjectSet* objects) const {
    if (!objects) return 0;
    uint32_t shared = 0;
    for (int i = 0; i < objects->count; ++i) {
        const tObject& o = objects->objects[i];
        // Objects that are not selected, not open to edits or drawn by another effect are passed
        // over and do not spoil the match.
        if (!o.Selected() || !o.AllowGenericEdit() || o.visual.presetId != Identity()) continue;
        const uint32_t id = o.GetMiscFlag(3);
        // One object without a record, or with a different one, ends the search. Ids 4 and 4 give
        // 4, while 4 and 7, or 4 and 0, give 0.
        if (id == 0 || (shared != 0 && id != shared)) return 0;
        shared = id;
    }
    return shared;
}

// Applies to each selected object open to edits, whatever preset it had before. The id and the
// preset are set together, because the id has meaning only within its own effect.
void tEffectModel::Assign(tObjectSet* objects, uint32_t id) const {
    if (!objects) return;
    for (int i = 0; i < objects->count; ++i) {
        tObject& o = objects->objects[i];
        if (!o.Selected() || !o.AllowGenericEdit()) continue;
        o.SetMiscFlag(3, id);
        o.visual.presetId = Identity();
        o.visual.renderPost = &NullRenderer3D;
        // The effect's preset is an editable one: the object stays open to
        // generic edits, the drawing and this dialog included.
        o.SetFlag(AF_PRESET_EDITABLE);
    }
}

// ---- smoke ----

uint32_t tSmokeModel::Identity() const { return kSmokeIdentity; }
std::vector<std::pair<std::string, uint32_t>> tSmokeModel::Records() const { return List(e_.smoke); }
uint32_t tSmokeModel::Create() { return CreateSmoke(e_).id; }
uint32_t tSmokeModel::Copy(uint32_t id) {
    // The source may have been deleted since the dialog listed it; 0 then tells the dialog that no
    // record is to be chosen.
    const tSmokeMachine* m = FindSmoke(e_, id);
    return m ? CopySmoke(e_, *m).id : 0;
}
void tSmokeModel::Delete(uint32_t id) { DeleteSmoke(e_, id); }

std::vector<std::string> tSmokeModel::Properties() const {
    return {"Name",    "Durability", "Clouds",     "Phases",      "<Color>",
            "<Speed>", "<Density>",  "<Rotation>", "<Expansion>", "<Disperse>"};
}

std::vector<std::string> tSmokeModel::Labels() const {
    return {"Mashine Name:",       "Durability (30=1sec):", "Clouds samples:",   "Render phases:",
            "Clouds Color  ",      "Speed of animation",    "Density (opacity)", "Rotation of clouds",
            "Expansion of clouds", "Disperse of positions"};
}

// The first four properties are text only. Expansion has a text field for the overall size in
// addition to its curve.
bool tSmokeModel::UsesEdit(int p) const { return p <= S_PHASES || p == S_EXPANSION; }
bool tSmokeModel::UsesCurve(int p) const { return p >= S_COLOR && p <= S_DISPERSE; }

std::string tSmokeModel::Text(uint32_t id, int p) const {
    const tSmokeMachine* m = FindSmoke(e_, id);
    if (!m) return "";
    switch (p) {
        case S_NAME: return m->name;
        case S_DURABILITY: return std::to_string(m->lifetime);
        case S_CLOUDS: return std::to_string(m->count);
        case S_PHASES: return std::to_string(m->keyCount);
        // The size is a factor in the record but a percentage in the field, so 1.25 is shown as
        // 125.
        case S_EXPANSION: return std::to_string(std::lround(m->size * 100.0f));
        default: return "";
    }
}

// Returns true only if the record was changed, which is the dialog's sign to refresh. A name is
// taken as typed, even empty, apart from its length limit.
bool tSmokeModel::SetText(uint32_t id, int p, const std::string& text) {
    tSmokeMachine* m = FindSmoke(e_, id);
    if (!m) return false;
    if (p == S_NAME) {
        m->name = Cut(text);
        return true;
    }
    long long n = 0;
    // Zero is refused along with negative numbers, since durability, clouds, phases and size all
    // have to be at least 1 here.
    if (!ReadNumber(text, n) || n <= 0) return false;
    // Limited before the cast, as a larger number would wrap: 4294967297 would turn into 1.
    const uint32_t v = uint32_t(std::min<long long>(n, UINT32_MAX));
    switch (p) {
        case S_DURABILITY: SetDurability(*m, v); return true;
        case S_CLOUDS: SetClouds(*m, v, e_.random); return true;
        // The phase count is held to the number of keys the record has room for.
        case S_PHASES: SetSmokePhases(*m, std::min(v, kMaxKeys)); return true;
        case S_EXPANSION: m->size = ExpansionFactor(v); return true;
        default: return false;
    }
}

tCurveRange tSmokeModel::Range(uint32_t id, int p) const {
    const tSmokeMachine* m = FindSmoke(e_, id);
    // A missing record or a lifetime of 0 gives a width of 1, so that the curve's axis does not
    // collapse to nothing.
    const double lifetime = m && m->lifetime ? double(m->lifetime) : 1.0;
    return {0.0, lifetime, 0.0, p == S_EXPANSION ? 5.0 : 1.0};
}

std::vector<tCurvePoint> tSmokeModel::Curve(uint32_t id, int p) const {
    std::vector<tCurvePoint> out;
    tSmokeMachine* m = FindSmoke(e_, id);
    if (!m || !UsesCurve(p)) return out;
    // The key count is bounded again so that the loop stays inside the key array whatever the
    // record says.
    for (uint32_t k = 0; k < std::min(m->keyCount, kMaxKeys); ++k) {
        tSmokeKey& key = m->keys[k];
        const float* value = SmokeValue(key, p);
        // A null value pointer marks the colour, which is plotted by its brightness.
        out.push_back({double(key.tick), value ? double(*value) : Brightness(key.colour)});
    }
    return out;
}

void tSmokeModel::SetPoint(uint32_t id, int p, int index, double x, double y) {
    tSmokeMachine* m = FindSmoke(e_, id);
    // The index comes from the curve control and is checked against the keys in use, not just the
    // array's size.
    if (!m || index < 0 || uint32_t(index) >= std::min(m->keyCount, kMaxKeys)) return;
    tSmokeKey& key = m->keys[size_t(index)];
    // Ticks are whole numbers and cannot be negative; the floor at 0 comes before the cast because
    // converting a negative value to unsigned is undefined.
    key.tick = uint32_t(std::max(0.0, std::round(x)));
    if (float* value = SmokeValue(key, p))
        *value = float(y);
    else if (p == S_COLOR)
        key.colour = Grey(y, 0) & 0xFFFFFF;
}

// ---- highlights ----

uint32_t tHighlightModel::Identity() const { return kHighlightIdentity; }
std::vector<std::pair<std::string, uint32_t>> tHighlightModel::Records() const { return List(e_.highlights); }
uint32_t tHighlightModel::Create() { return CreateHighlight(e_).id; }
uint32_t tHighlightModel::Copy(uint32_t id) {
    const tHighlight* h = FindHighlight(e_, id);
    return h ? CopyHighlight(e_, *h).id : 0;
}
void tHighlightModel::Delete(uint32_t id) { DeleteHighlight(e_, id); }

std::vector<std::string> tHighlightModel::Properties() const {
    return {"Name", "Texture", "Phases", "<Color>", "<Opacity>", "<Rotation>", "<Expansion>", "<Degree>"};
}

std::vector<std::string> tHighlightModel::Labels() const {
    return {"Name of Highlight:",  "Texture sample index:", "Render phases:",   "Highlight Color", "Opacity",
            "Rotation of samples", "Expansion of samples",  "Eye-corner degree"};
}

// The same split as for smoke: three text properties, four more with a curve, and expansion with
// both.
bool tHighlightModel::UsesEdit(int p) const { return p <= H_PHASES || p == H_EXPANSION; }
bool tHighlightModel::UsesCurve(int p) const { return p >= H_COLOR && p <= H_DEGREE; }

std::string tHighlightModel::Text(uint32_t id, int p) const {
    const tHighlight* h = FindHighlight(e_, id);
    if (!h) return "";
    switch (p) {
        case H_NAME: return h->name;
        case H_TEXTURE: return std::to_string(h->sample);
        case H_PHASES: return std::to_string(h->keyCount);
        case H_EXPANSION: return std::to_string(std::lround(h->size * 100.0f));
        default: return "";
    }
}

bool tHighlightModel::SetText(uint32_t id, int p, const std::string& text) {
    tHighlight* h = FindHighlight(e_, id);
    if (!h) return false;
    if (p == H_NAME) {
        h->name = Cut(text);
        return true;
    }
    long long n = 0;
    // Zero passes here, unlike for smoke, because texture samples count from 0. Phases make their
    // own check for at least 1.
    if (!ReadNumber(text, n) || n < 0) return false;
    const uint32_t v = uint32_t(std::min<long long>(n, UINT32_MAX));
    switch (p) {
        case H_TEXTURE: SetSample(*h, v); return true;
        case H_PHASES:
            if (v < 1) return false;
            SetHighlightPhases(*h, v);
            return true;
        case H_EXPANSION: h->size = ExpansionFactor(v); return true;
        default: return false;
    }
}

// Key positions are fractions from 0 to 1, matching the scaled viewing angle that the drawing
// computes, so the horizontal axis does not depend on the record.
tCurveRange tHighlightModel::Range(uint32_t, int p) const { return {0.0, 1.0, 0.0, p == H_EXPANSION ? 5.0 : 1.0}; }

std::vector<tCurvePoint> tHighlightModel::Curve(uint32_t id, int p) const {
    std::vector<tCurvePoint> out;
    tHighlight* h = FindHighlight(e_, id);
    if (!h || !UsesCurve(p)) return out;
    for (uint32_t k = 0; k < std::min(h->keyCount, kMaxKeys); ++k) {
        tHighlightKey& key = h->keys[k];
        const float* value = HighlightValue(key, p);
        // For the degree property both coordinates are the position, so its points lie on the
        // diagonal.
        out.push_back({double(key.position), value ? double(*value) : Brightness(key.colour)});
    }
    return out;
}

void tHighlightModel::SetPoint(uint32_t id, int p, int index, double x, double y) {
    tHighlight* h = FindHighlight(e_, id);
    if (!h || index < 0 || uint32_t(index) >= std::min(h->keyCount, kMaxKeys)) return;
    tHighlightKey& key = h->keys[size_t(index)];
    // Here the height sets the position and the horizontal drag is ignored. Dragging a point to x
    // 0.2, y 0.7 stores 0.7.
    if (p == H_DEGREE) {
        key.position = float(std::clamp(y, 0.0, 1.0));
        return;
    }
    // Dragging a point on another curve moves the key for all properties, since they share one
    // position per key.
    key.position = float(std::clamp(x, 0.0, 1.0));
    if (float* value = HighlightValue(key, p))
        *value = float(y);
    else if (p == H_COLOR)
        key.colour = Grey(y, key.colour);
}

}  // namespace ambience
