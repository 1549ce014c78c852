#include "ui/frame/view_layout.h"

#include <cstring>
#include <vector>

#include "platform/profile.h"
#include "sdk/levels.h"

namespace {

qlmViewDescriptor Descriptor(const char* caption, int mode) {
    qlmViewDescriptor view{};
    std::strncpy(view.caption, caption, sizeof(view.caption) - 1);
    view.viewMode = mode;
    return view;
}

}  // namespace

tViewDescriptors DefaultViewDescriptors() {
    return {Descriptor("Front", VM_FRONT), Descriptor("Right", VM_RIGHT), Descriptor("Top", VM_TOP),
            Descriptor("3D", VM_3D)};
}

tViewDescriptors ReadViewLayout(const platform::Profile& profile) {
    std::vector<BYTE> data;
    if (!profile.GetProfileBinary(kViewsSection, kLayoutEntry, data) || data.size() != kViewLayoutBytes)
        return DefaultViewDescriptors();
    // The descriptor is a fixed 152-byte record kept whole in the profile.
    tViewDescriptors views{};
    for (size_t i = 0; i < views.size(); ++i)
        std::memcpy(&views[i], data.data() + i * sizeof(qlmViewDescriptor), sizeof(qlmViewDescriptor));
    return views;
}

void WriteViewLayout(platform::Profile& profile, const tViewDescriptors& views) {
    std::vector<BYTE> data(kViewLayoutBytes);
    for (size_t i = 0; i < views.size(); ++i)
        std::memcpy(data.data() + i * sizeof(qlmViewDescriptor), &views[i], sizeof(qlmViewDescriptor));
    profile.WriteProfileBinary(kViewsSection, kLayoutEntry, data.data(), data.size());
}
