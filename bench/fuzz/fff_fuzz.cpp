// The FFF mesh reader of zedezu.qlf under the reader fuzz driver.
#include <optional>
#include <string>

#include "reader_fuzz.h"
#include "zedezu/fff_reader.h"
#include "zedezu/fff_writer.h"

namespace {

std::optional<fff::Mesh> Read(std::span<const uint8_t> bytes) {
    fff::ReadResult r = fff::ReadMesh(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const fff::Mesh& mesh, std::vector<uint8_t>& bytes) {
    std::string error;
    return fff::WriteMesh(mesh, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
