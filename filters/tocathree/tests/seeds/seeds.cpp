// The fuzz seeds of tocathree.qlf's model reader, from the tests' fixture
// code.
#include "seed_writer.h"
#include "tocathree_fixture.h"

int main(int argc, char** argv) {
    using namespace tocathreetest;
    return qlfuzz::WriteSeeds(argc, argv,
                              {{"p3d", "model", ModelFile().bytes}, {"p3d", "chain", ChainFile(3, true).bytes}});
}
