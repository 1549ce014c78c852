// The fuzz seeds of unleashed.qlf's readers, from the tests' fixture code:
// the small car, and it packed as RefPack literals.
#include "crp_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace crptest;
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"crp", "small_car", SmallCar()},
                                  {"refpack", "small_car_literals", PackLiterals(SmallCar())},
                              });
}
