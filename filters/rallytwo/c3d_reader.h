// Reads the uncompressed image of a .c3d model.  Every count, offset and
// index is checked against the image: a record range outside its section, a
// part name outside the table, a parent link that is no part record, a face
// corner outside its mesh or a texture index outside the texture records
// refuses the whole image with a reason.  Meshes may share records, records
// no mesh takes are read and unused, and the neighbour records are as many
// as the header's neighbour count says (0 in some files), not one per face.
//
// The image is read in order as it comes from its source, record by record,
// through a window of fixed size: only the records read so far are held, and
// the read stops at the first byte that shows the image is no model (counts
// that contradict each other or the sections' places, a record that does not
// fit, more bytes than a model of these counts can hold), so a compressed
// file that inflates to far more than its model costs no more than the model.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "rallytwo/c3d.h"

namespace c3d {

using ReadResult = filterkit::ReadResult<Model>;

// The next bytes of an image, in order: fills the front of `into` and
// answers how many bytes it put there, 0 once the image has ended (or its
// source failed; the source's owner knows why).
using ImageSource = std::function<size_t(std::span<uint8_t> into)>;

// Bytes an image may hold between its neighbour records and its texture
// records, and after its texture names, beyond those a written model has;
// an image with more is no model.
constexpr uint64_t LOOSE_BYTES = uint64_t(1) << 20;

ReadResult ReadImage(std::span<const uint8_t> image);
ReadResult ReadImage(const ImageSource& source);

}  // namespace c3d
