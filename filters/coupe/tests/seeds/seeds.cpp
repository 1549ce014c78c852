// The fuzz seeds of coupe.qlf's car file reader, from the tests' fixture code.
#include "coupe_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace coupetest;
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"gt2car", "two_meshes", CarFile({kFirst, kSecond})},
                                  {"gt2car", "one_mesh", CarFile({kSecond})},
                              });
}
