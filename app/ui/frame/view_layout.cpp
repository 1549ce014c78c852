/*
 * Turns the four pane descriptors into one block of bytes in the profile and back, with built-in
 * views when no usable block is saved.
 */
#include "ui/frame/view_layout.h"

#include <cstring>
#include <vector>

#include "platform/profile.h"
#include "sdk/levels.h"
#include "ui/view/view_descriptor.h"

namespace {

// A new view of the type, as the views make them.
qlmViewDescriptor Descriptor(const char* caption, int mode) {
    // A mode without a known type leaves the plain new view from InitNewView.
    qlmViewDescriptor view{};
    InitNewView(view, qlmEngineState{});
    if (const tViewTypeDefaults* type = DefaultsOfViewType(mode)) ApplyViewType(view, *type, caption, -1);
    return view;
}

}  // namespace

tViewDescriptors DefaultViewDescriptors() {
    return {Descriptor("Front", VM_FRONT), Descriptor("Right", VM_RIGHT), Descriptor("Top", VM_TOP),
            Descriptor("3D", VM_3D)};
}

tViewDescriptors ReadViewLayout(const platform::Profile& profile) {
    tViewDescriptors views{};
    return ReadSavedViewLayout(profile, views) ? views : DefaultViewDescriptors();
}

bool ReadSavedViewLayout(const platform::Profile& profile, tViewDescriptors& views) {
    std::vector<BYTE> data;
    // Returning before the copies leaves `views` as it was. The copies need a full block of 4 x
    // 152 = 608 bytes; pane 2 starts at byte 304.
    if (!qlm::ReadProfileBinary(profile, qlm::profile_entries::kViewLayout, data)) return false;
    // The descriptor is a fixed 152-byte record kept whole in the profile.
    for (size_t i = 0; i < views.size(); ++i)
        std::memcpy(&views[i], data.data() + i * sizeof(qlmViewDescriptor), sizeof(qlmViewDescriptor));
    return true;
}

void WriteViewLayout(platform::Profile& profile, const tViewDescriptors& views) {
    std::vector<BYTE> data(kViewLayoutBytes);
    for (size_t i = 0; i < views.size(); ++i)
        std::memcpy(data.data() + i * sizeof(qlmViewDescriptor), &views[i], sizeof(qlmViewDescriptor));
    // No length is passed, so the buffer has to be as long as the entry's binarySize, which the
    // header ties to kViewLayoutBytes.
    qlm::WriteProfileBinary(profile, qlm::profile_entries::kViewLayout, data.data());
}
