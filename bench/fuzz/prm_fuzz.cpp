// The .prm reader of rcracer.qlf under the reader fuzz driver.
#include <optional>
#include <string>

#include "rcracer/prm.h"
#include "reader_fuzz.h"

namespace {

std::optional<std::vector<prm::Mesh>> Read(std::span<const uint8_t> bytes) {
    prm::ReadResult r = prm::ReadPrm(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const std::vector<prm::Mesh>& meshes, std::vector<uint8_t>& bytes) {
    std::string error;
    for (const prm::Mesh& mesh : meshes)
        if (!prm::WritePrmMesh(mesh, bytes, error)) return false;
    return true;
}

}  // namespace

QL_READER_FUZZ(Read, Write)
