// The fuzz seeds of rcracer.qlf's mesh reader, from the tests' fixture code.
#include "rcracer_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) { return qlfuzz::WriteSeeds(argc, argv, {{"prm", "small_mesh", rctest::SmallMesh()}}); }
