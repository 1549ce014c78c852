// The split views' layout in the profile: "Settings\\Views\\" "Layout", the
// four 152-byte view descriptors in pane order (608 bytes).  A value of any
// other length is ignored and the default views are used.
#pragma once
#include <array>
#include <cstddef>

#include "core/settings/program_profile.h"
#include "sdk/viewdesc.h"

namespace platform {
class Profile;
}

constexpr const char* kViewsSection = qlm::profile_entries::kViewLayout.section;
constexpr const char* kLayoutEntry = qlm::profile_entries::kViewLayout.key;
constexpr size_t kViewLayoutBytes = 4 * sizeof(qlmViewDescriptor);
static_assert(kViewLayoutBytes == 608 && kViewLayoutBytes == qlm::profile_entries::kViewLayout.binarySize);

using tViewDescriptors = std::array<qlmViewDescriptor, 4>;

// Front, Right, Top and 3D in pane order.
tViewDescriptors DefaultViewDescriptors();
tViewDescriptors ReadViewLayout(const platform::Profile& profile);
// The saved layout; false (and `views` unchanged) when there is none of
// the right length.
bool ReadSavedViewLayout(const platform::Profile& profile, tViewDescriptors& views);
void WriteViewLayout(platform::Profile& profile, const tViewDescriptors& views);
