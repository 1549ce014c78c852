// The fuzz seeds of paddock.qlf's model reader, from the tests' fixture
// code: a model of each generation as the export writes it.
#include "paddock_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace paddocktest;
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"mts", "car_410", GoodFile(Generation::V410)},
                                  {"mts", "car_401", GoodFile(Generation::V401)},
                              });
}
