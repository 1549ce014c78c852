// The fuzz seeds of pitwall.qlf's car file reader, from the tests' fixture
// code.
#include "gp4_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    return qlfuzz::WriteSeeds(argc, argv, {{"gp4", "triangle_scene", gp4test::TriangleSceneFile()}});
}
