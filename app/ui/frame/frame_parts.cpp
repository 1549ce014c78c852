#include "ui/frame/frame_parts.h"

#include <algorithm>

#include "ui/frame/side_toolbox.h"

namespace qlm {

FrameParts::FrameParts(QMainWindow& window, platform::Profile& appProfile, CDirect3D* renderEngine,
                       const std::function<void(int)>& run)
    : profile(appProfile),
      engine(renderEngine),
      menuHost(run),
      barHost(&window),
      bars(window, appProfile, services),
      menus(window, menuHost, run),
      recent(appProfile, run) {}

FrameParts::~FrameParts() = default;

bool FrameViewLayout::GetLayout(qlmViewDescriptor (&views)[4]) {
    const tViewDescriptors layout = grid_.Descriptors();
    std::copy(layout.begin(), layout.end(), views);
    return true;
}

void FrameViewLayout::SetLayout(const qlmViewDescriptor (&views)[4]) {
    tViewDescriptors layout{};
    std::copy(views, views + 4, layout.begin());
    grid_.SetDescriptors(layout);
    grid_.ApplySoftwareFlag(softwareForced_);
}

}  // namespace qlm
