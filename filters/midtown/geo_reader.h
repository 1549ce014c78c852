// Reads a .geo text into its records.  The header's counts are checked
// before they size anything, and the body must hold exactly the vertices,
// facets, materials and textures the header announces, every corner and
// group number naming one of them.  A body ended by a "##" line (the
// writer's "## EOF") may hold fewer groups than announced, at least one:
// older car exports announce the two side-light groups they never write.  A
// body that runs to the end of the file without that line must hold every
// group too, so a cut file is refused.  A group without facet numbers is
// read as an empty group.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "midtown/geo.h"

namespace geo {

enum class Block { Material, Texture, Vertex, Facet, Group };

// The most cells of the material by texture table an import may build.
constexpr uint64_t MAX_PAIR_CELLS = uint64_t(1) << 22;

// Told of the header once its counts passed, and of every block read (the
// number of blocks of that kind read so far), e.g. for running counters.
class ReadObserver {
public:
    virtual ~ReadObserver() = default;
    virtual void HeaderRead(const GeoHeader&) {}
    virtual void BlockRead(Block, size_t) {}
};

// A refused file's message is `what` and `error`, the two texts of the
// filter message box.
using ReadResult = filterkit::ReadResult<GeoFile>;

ReadResult ReadGeoFile(std::span<const uint8_t> bytes, ReadObserver* observer = nullptr);

}  // namespace geo
