// The fuzz seeds of boxcanyon.qlf's scene file reader, from the tests'
// fixture code: a version-3 and a version-4 model, and the texture list.
#include "boxcanyon_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace boxcanyontest;
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"scx", "version3", FileV3()},
                                  {"scx", "version4", ModelV4()},
                                  {"scx", "texture_list", kTextureList},
                              });
}
