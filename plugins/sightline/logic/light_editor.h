// What the Dummy Light settings dialog does, apart from its widgets: the
// list of records to choose from, the buttons Create, Copy, Delete and
// Assign, and the edits of the chosen record (name, texture sample, options,
// duration, phase count).
#pragma once
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "sightline/logic/dummy_lights.h"

namespace sightline {

constexpr const char* kNoDummy = "< Select one Dummy >";
constexpr const char* kPropertyNames[] = {"General",     "<Color>",     "<Opacity>",  "<Rotation>",
                                          "<X-stratch>", "<Y-stratch>", "<FOV-range>"};
// The options of the check list, in its order.
constexpr DWORD kOptionBits[] = {DLO_Z_TEST, DLO_Z_WRITE, DLO_NO_ANIMATION, DLO_FIXED_FACING, DLO_LIGHT_SOURCE};
constexpr const char* kOptionTexts[] = {"Enable Z-Buffer testing", "Enable Z-Buffer writing",
                                        "Disable animation (use first phase)", "Disable \"turn to the Viewer\"",
                                        "Associate light source with dummy"};
constexpr uint32_t kMinDuration = 5;

struct LightEntry {
    std::string text;
    uint32_t id;  // 0 for "< Select one Dummy >"
};

class DummyLightEditor {
public:
    DummyLightEditor(DummyLightList& list, tObjectSet* objects) : list_(list), objects_(objects) {}

    // Fills the list and chooses the record that every selected, generically
    // editable Dummy Light object refers to (none when they differ or there
    // is no such object).
    void Open();
    std::vector<LightEntry> Entries() const;
    DummyLightRecord* Current() const { return list_.Find(current_); }
    void Choose(uint32_t id) { current_ = list_.HasId(id) ? id : 0; }

    void Create();
    void Copy();
    void Delete();
    // Every selected, generically editable object shows the current record.
    // Returns how many objects were given it.
    int Assign();

    void Rename(const std::string& name);
    void SetSample(int sample);
    void SetOption(DWORD bit, bool on);
    // At least kMinDuration; the phase times are scaled with it.
    void SetDuration(uint32_t ticks);
    // 2..20.  Growing spreads the new phases over the rest of the cycle.
    void SetPhaseCount(uint32_t count);

    // The curve editor's edits.  Properties are numbered as kPropertyNames
    // (1 colour, 2 opacity, 3 rotation, 4 X stretch, 5 Y stretch, 6 FOV range).
    // A value is kept within 0..1; the colour property takes no value.
    static float PhaseValue(const DummyLightPhase& phase, int property);
    void SetPhaseValue(uint32_t phase, int property, float value);
    void SetPhaseColour(uint32_t phase, uint32_t colour);
    // An inner phase's time, kept between its neighbours' (the first phase
    // stays at 0, the last at the duration).
    void SetPhaseTime(uint32_t phase, uint32_t time);

private:
    DummyLightList& list_;
    tObjectSet* objects_;
    uint32_t current_ = 0;
};

}  // namespace sightline
