// The fuzz seeds of chunkmesh.qlf's 3D Studio reader, from the tests'
// fixture code: a written file (its first byte, the main chunk's, also
// answers the fuzz target's version question: go on).
#include "reader_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    return qlfuzz::WriteSeeds(argc, argv, {{"chunk3ds", "written", chunkreadertest::WrittenFile()}});
}
