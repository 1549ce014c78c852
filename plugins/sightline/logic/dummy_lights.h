// The Dummy Light records: the shared look and animation of the glow sprites
// that dummy objects show, the list that owns them and the requests through
// which other plug-ins create, assign and change them.
#pragma once
#include <cstdint>

#include "dravel/elements.h"
#include "sdk/types.h"

namespace sightline {

constexpr DWORD DLO_Z_TEST = 0x1;
constexpr DWORD DLO_Z_WRITE = 0x2;
constexpr DWORD DLO_NO_ANIMATION = 0x10;
constexpr DWORD DLO_FIXED_FACING = 0x20;
constexpr DWORD DLO_LIGHT_SOURCE = 0x100;

constexpr int kMaxPhases = 20;
constexpr int kLightNameSize = 64;
// Identity word of the Dummy Light renderer and builder id of its objects.
constexpr DWORD kDummyLightId = 48;

struct DummyLightPhase {
    uint32_t time;
    uint32_t colour;  // 0x00RRGGBB
    float opacity;
    float rotation;
    float xStretch;
    float yStretch;
    float fovRange;
    uint32_t reserved;
};
static_assert(sizeof(DummyLightPhase) == 32);

struct DummyLightRecord {
    uint32_t id;
    uint32_t reserved;
    uint32_t phaseCount;
    char name[kLightNameSize];
    uint32_t textureSample;
    float size;
    uint32_t options;
    uint32_t duration;
    DummyLightPhase phases[kMaxPhases];
    uint32_t frame;
    DummyLightRecord* next;
};

// A record with the default values (id 0, not linked).
void InitDummyLight(DummyLightRecord& r);
// The same content: reserved word, phase count, size, duration, name and
// the bytes of the phases in use.
bool SameDummyLight(const DummyLightRecord& a, const DummyLightRecord& b);
// Copies the reserved word, phase count, size, duration and the phases in
// use (a count outside 2..20 is brought into it).
void CopyDummyLightLook(DummyLightRecord& to, const DummyLightRecord& from);

// The list, newest first.
class DummyLightList {
public:
    DummyLightList() = default;
    ~DummyLightList() { Clear(); }
    DummyLightList(const DummyLightList&) = delete;
    DummyLightList& operator=(const DummyLightList&) = delete;

    DummyLightRecord* First() const { return first_; }
    int Count() const;
    // One more than the largest id (1 for an empty list).
    uint32_t NextId() const;
    bool HasId(uint32_t id) const { return Find(id) != nullptr; }
    DummyLightRecord* Find(uint32_t id) const;
    // A new record with default values and the next id, at the front.
    DummyLightRecord* Create();
    // Takes over a record made with new (its next link is overwritten).
    void PushFront(DummyLightRecord* r);
    bool Delete(uint32_t id);
    void Clear();
    // One tick of the animation clock; true when there is a record.
    bool Tick();

private:
    DummyLightRecord* first_ = nullptr;
};

// The record an element refers to through misc value 3; NULL for none.
DummyLightRecord* FindEffectRecord(const DummyLightList& list, const tAbstract* element);

// The requests 0x8010-0x8016 (a2 is ignored).  The objects they assign
// and unassign are scene objects (tObject), whose visual table changes.
uintptr_t DummyLightRequest(DummyLightList& list, DWORD code, uintptr_t a3, uintptr_t a4, uintptr_t a5);

constexpr DWORD SR_DUMMYLIGHT_CREATE = 0x8010;
constexpr DWORD SR_DUMMYLIGHT_DELETE = 0x8011;
constexpr DWORD SR_DUMMYLIGHT_ASSIGN = 0x8012;
constexpr DWORD SR_DUMMYLIGHT_UNASSIGN = 0x8013;
constexpr DWORD SR_DUMMYLIGHT_UPDATE = 0x8014;
constexpr DWORD SR_DUMMYLIGHT_GET = 0x8015;
constexpr DWORD SR_DUMMYLIGHT_RESERVED = 0x8016;

}  // namespace sightline
