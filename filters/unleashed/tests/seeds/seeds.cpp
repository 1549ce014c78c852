// The fuzz seeds of unleashed.qlf's readers, from the tests' fixture code:
// the small car, a car in the game's shape, and the small car packed as
// RefPack literals.
#include "crp_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace crptest;
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"crp", "small_car", SmallCar()},
                                  {"crp", "shaped_car", ShapedCar()},
                                  {"refpack", "small_car_literals", PackLiterals(SmallCar())},
                              });
}
