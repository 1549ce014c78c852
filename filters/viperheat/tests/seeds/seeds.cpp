// The fuzz seeds of viperheat.qlf's model reader, from the tests' fixture
// code.
#include "seed_writer.h"
#include "viperheat_fixture.h"

int main(int argc, char** argv) { return qlfuzz::WriteSeeds(argc, argv, {{"mod", "car", viperheattest::CarFile()}}); }
