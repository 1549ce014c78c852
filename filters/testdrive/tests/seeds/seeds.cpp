// The fuzz seeds of testdrive.qlf's model reader, from the tests' fixture
// code.
#include "seed_writer.h"
#include "testdrive_fixture.h"

int main(int argc, char** argv) {
    using namespace testdrivetest;
    return qlfuzz::WriteSeeds(argc, argv, {{"td6", "quad", QuadFile()}});
}
