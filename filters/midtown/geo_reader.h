// Reads a .geo text into its records.  The header's vertex, element and
// group counts are checked before they size anything; the material and
// texture counts only bound their tables (entries announced but not found
// stay unused).  A block that cannot be read ends the reading, and so does
// the end of the file: what was read before is kept whole.  A body ended by
// a "##" line (the writer's "## EOF") may hold fewer groups than announced:
// older car exports announce the two side-light groups they never write.
// A group without facet numbers is read as an empty group.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "midtown/geo.h"

namespace geo {

enum class Block { Material, Texture, Vertex, Facet, Group };

// Told of the header once its counts passed, and of every block read (the
// number of blocks of that kind read so far), e.g. for running counters.
class ReadObserver {
public:
    virtual ~ReadObserver() = default;
    virtual void HeaderRead(const GeoHeader&) {}
    virtual void BlockRead(Block, size_t) {}
};

// How the body ended: read to its end (or its "##" line), or stopped early
// by a block that could not be read or by the end of the file before every
// announced vertex, element or group came.  A stopped file is `ok` with the
// records read before the stop, each whole: a facet naming a vertex that was
// not read and a group naming a facet that was not read (or was left out)
// are left out, the remaining facets renumbered.  `what` and `error` say why
// it stopped, and `notes` what was left out, a line each.  A stop that
// leaves no vertex, facet or group is a refusal.
enum class ReadEnd { whole, stopped };

// A refused (or stopped) file's message is `what` and `error`, the two texts
// of the filter message box.
using ReadResult = filterkit::ReadResult<GeoFile, ReadEnd>;

ReadResult ReadGeoFile(std::span<const uint8_t> bytes, ReadObserver* observer = nullptr);

}  // namespace geo
