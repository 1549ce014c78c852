// Reads an unpacked .crp image into meshes and texture sets, and writes the
// report lines of what it reads into a Dump.
//
// A part's number is its marker's type, so an article's parts need not
// count from 1.  A polygon block of one index row is read by its rows
// (crp_block_rows.h), every other by the fixed layout.
//
// A descriptor the format itself rejects (a key met before in its kind, a
// name of 64 bytes or more, a polygon block with a control-word count out
// of 1-256, index arrays above 8096 bytes or of an element size other than
// 1 or 2) is skipped and the walk goes on.  A part that has data but cannot
// be built (it lacks vertices, normals, texture coordinates or blocks, its
// blocks hold no whole triangle, or its number has no suffix) gives no
// object and is named in `File::leftOut`.  Anything the file's own sizes
// and offsets cannot hold (an entry, a descriptor or its data past the end,
// an index beyond its array, fewer normals than vertices) refuses the
// whole file: `ok` is false and nothing of it is kept.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "filtercommon/read_result.h"
#include "unleashed/crp.h"
#include "unleashed/crp_dump.h"

namespace crp {

constexpr size_t kEntrySize = 16;
constexpr size_t kMaxNameLength = 63;
constexpr size_t kMaxIndexBytes = 8096;
constexpr int kMaxParts = 10;

// The kinds of answer: the first table entry is no article ("itrA"), so
// there is nothing to import (not ok, and no error either).
enum class ReadKind { plain, noArticles };

using ReadResult = filterkit::ReadResult<File, ReadKind>;

// `path` only names the file in the report.
ReadResult ReadCrp(std::span<const uint8_t> bytes, const std::string& path, Dump& dump);

// The suffix of part n (1-10) of an article: ":eH", ":vH", ":H", ...
const char* PartSuffix(int part);

}  // namespace crp
