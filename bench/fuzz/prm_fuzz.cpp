// The .prm reader of rcracer.qlf under the reader fuzz driver.
#include <string>

#include "rcracer/prm.h"
#include "reader_fuzz.h"

namespace {

bool Write(const std::vector<prm::Mesh>& meshes, std::vector<uint8_t>& bytes, std::string& error) {
    for (const prm::Mesh& mesh : meshes)
        if (!prm::WritePrmMesh(mesh, bytes, error)) return false;
    return true;
}

}  // namespace

QL_READER_FUZZ(prm::ReadPrm, Write)
