// The fuzz seeds of evolution.qlf's model reader, from the tests' fixture
// code: the box file of each dialect behind the byte that picks it.
#include "evolution_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace evotest;
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"smf", "box_evo1", Text(std::string(1, char(0)) + BoxFile(smf::kEvo1))},
                                  {"smf", "box_evo2", Text(std::string(1, char(1)) + BoxFile(smf::kEvo2))},
                              });
}
