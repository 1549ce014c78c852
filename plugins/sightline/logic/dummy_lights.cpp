/*
 * Keeps dummy light records in a singly linked list that owns them, and answers the requests that
 * create, change, look up and delete them. DummyLightRequest decodes the raw arguments and works
 * through the list; objects refer to a record by the id in their misc flag 3, which
 * FindEffectRecord resolves. Tick advances the animation frame of the records, and
 * CopyDummyLightLook keeps that frame inside the duration when a look changes.
 */
#include "sightline/logic/dummy_lights.h"

#include <cstring>

#include "dravel/object.h"
#include "sightline/logic/light_effects.h"

namespace sightline {

namespace {

uint32_t ClampPhases(uint32_t n) { return n < 2 ? 2 : (n > kMaxPhases ? kMaxPhases : n); }

}  // namespace

// The zero fill also clears id, frame and next, and leaves the name terminated after strncpy.
void InitDummyLight(DummyLightRecord& r) {
    std::memset(&r, 0, sizeof r);
    r.reserved = 10;
    r.phaseCount = 2;
    std::strncpy(r.name, "White glow", sizeof r.name - 1);
    r.size = 1.0f;
    r.options = DLO_Z_TEST;
    r.duration = 60;
    for (int i = 0; i < kMaxPhases; ++i) {
        DummyLightPhase& p = r.phases[i];
        // With duration 60 and two phases the times run 0, 60, 120 and so on; the entries past
        // phaseCount are filled too, but lie beyond the duration.
        p.time = static_cast<uint32_t>(i * r.duration / (r.phaseCount - 1));
        p.colour = 0xFFFFFF;
        p.opacity = 1.0f;
        p.rotation = p.xStretch = p.yStretch = p.fovRange = 0.5f;
    }
}

// Compares name and look but not id, options, frame or next. Phases beyond the count are ignored,
// and those in use must match byte for byte.
bool SameDummyLight(const DummyLightRecord& a, const DummyLightRecord& b) {
    if (a.reserved != b.reserved || a.phaseCount != b.phaseCount || a.size != b.size || a.duration != b.duration)
        return false;
    if (std::strncmp(a.name, b.name, sizeof a.name) != 0) return false;
    const uint32_t n = ClampPhases(a.phaseCount);
    return std::memcmp(a.phases, b.phases, n * sizeof(DummyLightPhase)) == 0;
}

// Leaves id, next, name and options alone, so a listed record keeps its place and identity. The
// clamped count bounds the phase copy: a source count of 1 becomes 2, and one above kMaxPhases
// becomes kMaxPhases.
void CopyDummyLightLook(DummyLightRecord& to, const DummyLightRecord& from) {
    to.reserved = from.reserved;
    to.phaseCount = ClampPhases(from.phaseCount);
    to.size = from.size;
    to.duration = from.duration ? from.duration : 1;
    std::memcpy(to.phases, from.phases, to.phaseCount * sizeof(DummyLightPhase));
    // A shorter duration can strand the current frame: frame 50 with a new duration of 30 restarts
    // at 0.
    if (to.frame >= to.duration) to.frame = 0;
}

int DummyLightList::Count() const {
    int n = 0;
    for (DummyLightRecord* r = first_; r; r = r->next) ++n;
    return n;
}

// One above the highest id in use, so gaps are not filled: ids 1 and 4 give 5, and an empty list
// gives 1.
uint32_t DummyLightList::NextId() const {
    uint32_t top = 0;
    for (DummyLightRecord* r = first_; r; r = r->next)
        if (r->id > top) top = r->id;
    return top + 1;
}

DummyLightRecord* DummyLightList::Find(uint32_t id) const {
    for (DummyLightRecord* r = first_; r; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

DummyLightRecord* DummyLightList::Create() {
    auto* r = new DummyLightRecord;
    InitDummyLight(*r);
    r->id = NextId();
    PushFront(r);
    return r;
}

// The list takes ownership: Delete and Clear free records with delete, so r must come from new.
void DummyLightList::PushFront(DummyLightRecord* r) {
    r->next = first_;
    first_ = r;
}

bool DummyLightList::Delete(uint32_t id) {
    // Walking the links rather than the records lets the head be removed like any other record.
    for (DummyLightRecord** link = &first_; *link; link = &(*link)->next) {
        if ((*link)->id != id) continue;
        DummyLightRecord* gone = *link;
        *link = gone->next;
        delete gone;
        return true;
    }
    return false;
}

void DummyLightList::Clear() {
    while (first_) {
        DummyLightRecord* next = first_->next;
        delete first_;
        first_ = next;
    }
}

bool DummyLightList::Tick() {
    // Frames wrap at the duration: with 60, frame 59 goes to 0. The zero test avoids a modulo by
    // zero.
    for (DummyLightRecord* r = first_; r; r = r->next) r->frame = r->duration ? (r->frame + 1) % r->duration : 0;
    return first_ != nullptr;
}

DummyLightRecord* FindEffectRecord(const DummyLightList& list, const tAbstract* element) {
    if (!element) return nullptr;
    return list.Find(element->GetMiscFlag(3));
}

uintptr_t DummyLightRequest(DummyLightList& list, DWORD code, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    // Only some codes pass an id pointer in a4; create passes a record there and unassign an
    // object, so id must not be read before the code is known.
    const auto* id = reinterpret_cast<const int*>(a4);
    switch (code) {
        case SR_DUMMYLIGHT_CREATE: {
            const auto* source = reinterpret_cast<const DummyLightRecord*>(a4);
            // A source equal to a listed record yields that record's id, and no new one is made.
            if (source)
                for (DummyLightRecord* r = list.First(); r; r = r->next)
                    if (SameDummyLight(*r, *source)) return r->id;
            DummyLightRecord* r = list.Create();
            if (const char* name = reinterpret_cast<const char*>(a3)) {
                std::strncpy(r->name, name, sizeof r->name - 1);
                r->name[sizeof r->name - 1] = 0;
            }
            if (source) CopyDummyLightLook(*r, *source);
            return r->id;
        }
        case SR_DUMMYLIGHT_DELETE: return id && list.Delete(static_cast<uint32_t>(*id)) ? 1 : 0;
        case SR_DUMMYLIGHT_ASSIGN: {
            auto* object = reinterpret_cast<tObject*>(a5);
            // An unknown id is refused before the object is changed.
            if (!id || !object || !list.HasId(static_cast<uint32_t>(*id))) return 0;
            object->SetMiscFlag(3, static_cast<DWORD>(*id));
            AssignDummyLightVisual(*object);
            return 1;
        }
        case SR_DUMMYLIGHT_UNASSIGN: {
            auto* object = reinterpret_cast<tObject*>(a4);
            if (!object) return 0;
            UnassignDummyLightVisual(*object);
            return 1;
        }
        case SR_DUMMYLIGHT_UPDATE: {
            const auto* source = reinterpret_cast<const DummyLightRecord*>(a5);
            DummyLightRecord* r = id ? list.Find(static_cast<uint32_t>(*id)) : nullptr;
            if (!r || !source) return 0;
            // The whole name buffer is copied, so the last byte is forced to zero in case the
            // source is unterminated.
            std::memcpy(r->name, source->name, sizeof r->name);
            r->name[sizeof r->name - 1] = 0;
            CopyDummyLightLook(*r, *source);
            return 1;
        }
        case SR_DUMMYLIGHT_GET: {
            // The caller receives the list's own record, not a copy; the pointer dies when that
            // record is deleted or the list cleared.
            auto** out = reinterpret_cast<DummyLightRecord**>(a5);
            DummyLightRecord* r = id ? list.Find(static_cast<uint32_t>(*id)) : nullptr;
            if (!r || !out) return 0;
            *out = r;
            return 1;
        }
        case SR_DUMMYLIGHT_RESERVED: return 2;
        default: return 0;
    }
}

}  // namespace sightline
