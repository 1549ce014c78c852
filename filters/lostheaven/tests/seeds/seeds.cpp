// The fuzz seeds of lostheaven.qlf's model reader, from the tests' fixture
// code.
#include "lostheaven_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) { return qlfuzz::WriteSeeds(argc, argv, {{"fourds", "rich", lhtest::RichModel()}}); }
