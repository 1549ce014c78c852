// The fuzz seeds of offroader.qlf's side file reader, from the tests'
// fixture code: the six side files of the square, each behind its length.
#include "offroader_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace offroadertest;
    Bytes seed;
    for (const auto& side : SideFiles().Named(kNames))
        seed = Cat({seed, U16(uint16_t(side.second.size())), side.second});
    return qlfuzz::WriteSeeds(argc, argv, {{"sc4", "square", seed}});
}
