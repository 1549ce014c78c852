// The Normals Tuner's logic: the vertices it captures when its dialog opens,
// the weights of the three normal sources per axis, and the update that
// blends every affected normal from them.
#pragma once
#include <vector>

#include "dravel/objectset.h"

namespace bendwork {

struct tSourceWeights {
    int current = 100;
    int calculation = 0;
    int projection = 0;
};

class tNormalsTuner {
public:
    // Captures the visible vertices of the objects that allow low-level
    // editing (the UV-mapper object left out), their three source directions
    // and lengths.  Which of them the weights affect follows the level and
    // the selected mode.  Returns the number captured.
    int Capture(tObjectSet* set, int level, bool selectedMode);
    int Count() const { return static_cast<int>(entries_.size()); }
    int AffectedCount() const;

    // The axis being edited, 0 (X) to 2 (Z).
    int EditedAxis() const { return axis_; }
    void SetEditedAxis(int axis);
    bool Locked() const { return locked_; }
    // Locking replaces each source's three weights by their integer average.
    void SetLocked(bool on);
    const tSourceWeights& Weights(int axis) const { return weights_[axis < 0 || axis > 2 ? 0 : axis]; }
    // The slider positions for the edited axis (all three while locked),
    // each clamped to 0 to 100.
    void SetWeights(int current, int calculation, int projection);
    // The share of source 0 to 2 on the edited axis (X while locked), in percent.
    int Percent(int source) const;

    // Blends the affected normals from the weights; each keeps the length it
    // had at the capture.  Only affected vertices change.
    void Apply();
    // Puts back every captured normal as it was at the capture.
    void Restore();

private:
    struct tEntry {
        int object;
        int vertex;
        bool affected;
        tPOINT original;
        tPOINT current, calculated, projection;
        float length;
    };
    void RefreshObjects();

    tObjectSet* set_ = nullptr;
    std::vector<tEntry> entries_;
    std::vector<int> objects_;  // the captured objects
    tSourceWeights weights_[3];
    int axis_ = 0;
    bool locked_ = true;
};

}  // namespace bendwork
