// The fuzz seeds of rallytwo.qlf's readers: model images and a companion
// file from the tests' fixture code.
#include "rallytwo_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace rallytest;
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"c3d", "one_part", OnePartImage(8)},
                                  {"c3d", "wheel_under_body", WheelImage()},
                                  {"cin", "two_dummies", CompanionImage()},
                              });
}
