/*
 * Carries out the edits of the settings page on the Dummy Light list and on the selected scene
 * objects. The choice is kept as an id in current_, 0 meaning none, and the editing methods look
 * the record up through Current() and do nothing when there is none. Open, Create, Copy and Delete
 * move the choice; the setters bring their input into range, so that phase times stay in order and
 * within the duration.
 */
#include "sightline/logic/light_editor.h"

#include <cstring>

#include "sightline/logic/light_effects.h"

namespace sightline {

namespace {

// Clearing the whole field first keeps the name terminated and leaves no rest of a longer old name
// behind it.
void SetName(DummyLightRecord& r, const std::string& name) {
    std::memset(r.name, 0, sizeof r.name);
    std::memcpy(r.name, name.data(), std::min(name.size(), sizeof r.name - 1));
}

bool ShowsDummyLight(const tObject& o) {
    return o.Selected() && o.AllowGenericEdit() && o.visual.presetId == kDummyLightId;
}

}  // namespace

void DummyLightEditor::Open() {
    // Reset first, so that the early returns leave nothing chosen: selected objects with ids 5 and
    // 5 choose 5, ids 5 and 7 choose none.
    current_ = 0;
    if (!objects_) return;
    uint32_t common = 0;
    for (int i = 0; i < objects_->count; ++i) {
        const tObject& o = objects_->objects[i];
        if (!ShowsDummyLight(o)) continue;
        const uint32_t id = o.GetMiscFlag(3);
        if (common != 0 && id != common) return;
        common = id;
    }
    Choose(common);
}

std::vector<LightEntry> DummyLightEditor::Entries() const {
    // The entry with id 0 is always first; the dialog falls back on index 0 for no record.
    std::vector<LightEntry> entries{{kNoDummy, 0}};
    for (const DummyLightRecord* r = list_.First(); r; r = r->next) entries.push_back({r->name, r->id});
    return entries;
}

void DummyLightEditor::Create() { current_ = list_.Create()->id; }

void DummyLightEditor::Copy() {
    const DummyLightRecord* from = Current();
    if (!from) return;
    const DummyLightRecord source = *from;
    DummyLightRecord* r = list_.Create();
    // The assignment below overwrites the whole record, so the new id and the list link are saved
    // here and put back afterwards. Losing the link would cut off the rest of the list.
    const uint32_t id = r->id;
    DummyLightRecord* next = r->next;
    *r = source;
    r->id = id;
    r->next = next;
    // The suffix is subject to the 63-byte limit too: a name of 60 bytes ends in " co".
    SetName(*r, std::string(source.name) + " copy");
    current_ = id;
}

void DummyLightEditor::Delete() {
    if (current_) list_.Delete(current_);
    current_ = 0;
}

int DummyLightEditor::Assign() {
    if (!Current() || !objects_) return 0;
    int n = 0;
    for (int i = 0; i < objects_->count; ++i) {
        tObject& o = objects_->objects[i];
        // Takes every selected editable object, not only those that already show a Dummy Light, as
        // Open does.
        if (!o.Selected() || !o.AllowGenericEdit()) continue;
        o.SetMiscFlag(3, current_);
        AssignDummyLightVisual(o);
        ++n;
    }
    return n;
}

void DummyLightEditor::Rename(const std::string& name) {
    if (DummyLightRecord* r = Current()) SetName(*r, name);
}

void DummyLightEditor::SetSample(int sample) {
    if (DummyLightRecord* r = Current())
        r->textureSample = static_cast<uint32_t>(sample < 0 ? 0 : (sample > 3 ? 3 : sample));
}

void DummyLightEditor::SetOption(DWORD bit, bool on) {
    if (DummyLightRecord* r = Current()) r->options = on ? (r->options | bit) : (r->options & ~bit);
}

void DummyLightEditor::SetDuration(uint32_t ticks) {
    DummyLightRecord* r = Current();
    if (!r) return;
    if (ticks < kMinDuration) ticks = kMinDuration;
    // Phase times are scaled with the duration: going from 60 to 90 ticks moves a phase from 20 to
    // 30. The product is formed in 64 bits so that long times do not overflow, and an old duration
    // of 0 counts as 1 to avoid a division by zero.
    const uint32_t old = r->duration ? r->duration : 1;
    for (uint32_t i = 0; i < r->phaseCount && i < kMaxPhases; ++i)
        r->phases[i].time = static_cast<uint32_t>(uint64_t(r->phases[i].time) * ticks / old);
    r->duration = ticks;
    // Keeps the running frame below the new duration.
    if (r->frame >= ticks) r->frame = 0;
}

void DummyLightEditor::SetPhaseCount(uint32_t m) {
    DummyLightRecord* r = Current();
    if (!r) return;
    if (m < 2) m = 2;
    if (m > kMaxPhases) m = kMaxPhases;
    const uint32_t n = r->phaseCount;
    if (m > n) {
        // Growing squeezes the old phases together and spreads copies of the last one over the
        // time gained. From 2 to 4 phases with times 0 and 60 of 60, the old ones move to 0 and 30
        // and the new ones land on 45 and 60. Shrinking just drops the phases at the end and
        // leaves the other times as they are.
        for (uint32_t i = 0; i < n; ++i) r->phases[i].time = static_cast<uint32_t>(uint64_t(r->phases[i].time) * n / m);
        // Copied after the scaling, since the new times start from its moved time.
        const DummyLightPhase last = r->phases[n - 1];
        for (uint32_t k = n; k < m; ++k) {
            r->phases[k] = last;
            const double share = double(k - n + 1) / double(m - n);
            r->phases[k].time = static_cast<uint32_t>(last.time + share * (double(r->duration) - double(last.time)));
        }
    }
    r->phaseCount = m;
}

// The numbers are rows of the dialog's property box and must match SetPhaseValue; colour has no
// single value and gets 1.
float DummyLightEditor::PhaseValue(const DummyLightPhase& ph, int property) {
    switch (property) {
        case 2: return ph.opacity;
        case 3: return ph.rotation;
        case 4: return ph.xStretch;
        case 5: return ph.yStretch;
        case 6: return ph.fovRange;
        default: return 1.0f;
    }
}

void DummyLightEditor::SetPhaseValue(uint32_t phase, int property, float value) {
    DummyLightRecord* r = Current();
    if (!r || phase >= r->phaseCount || phase >= kMaxPhases) return;
    // Written as a negation so that NaN, which fails every comparison, becomes 0 as well.
    if (!(value >= 0)) value = 0;
    if (value > 1) value = 1;
    DummyLightPhase& ph = r->phases[phase];
    switch (property) {
        case 2: ph.opacity = value; break;
        case 3: ph.rotation = value; break;
        case 4: ph.xStretch = value; break;
        case 5: ph.yStretch = value; break;
        case 6: ph.fovRange = value; break;
        default: break;
    }
}

void DummyLightEditor::SetPhaseColour(uint32_t phase, uint32_t colour) {
    DummyLightRecord* r = Current();
    if (r && phase < r->phaseCount && phase < kMaxPhases) r->phases[phase].colour = colour & 0xFFFFFF;
}

void DummyLightEditor::SetPhaseTime(uint32_t phase, uint32_t time) {
    DummyLightRecord* r = Current();
    // The first and last phase keep their times. An inner one stops at its neighbours: with times
    // 0, 20 and 60, moving the middle one to 80 gives 60.
    if (!r || phase == 0 || phase + 1 >= r->phaseCount || phase >= kMaxPhases) return;
    const uint32_t low = r->phases[phase - 1].time, high = r->phases[phase + 1].time;
    r->phases[phase].time = time < low ? low : (time > high ? high : time);
}

}  // namespace sightline
