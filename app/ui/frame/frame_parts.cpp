/*
 * Builds the main frame's shared parts in their declaration order, and copies the four view
 * descriptors between the scene file's array and the view grid.
 */
#include "ui/frame/frame_parts.h"

#include <algorithm>
#include <climits>
#include <cstdint>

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

// Defined here because the unique_ptr member needs the complete CSideToolbox, which the header
// only forward-declares.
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
    // The splitter takes the size the first view had.
    const RECT& first = views[0].rect;
    // The 64-bit subtraction keeps far-apart edges from overflowing int: 100 to 740 gives 640,
    // reversed edges give 0, larger spans stop at INT_MAX.
    const auto extent = [](int64_t from, int64_t to) { return int(std::clamp<int64_t>(to - from, 0, INT_MAX)); };
    grid_.SizeFirstPane(extent(first.left, first.right), extent(first.top, first.bottom));
}

}  // namespace qlm
