// The fuzz seeds of midtown.qlf's GEO reader, from the tests' fixture code.
#include "midtown_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace geotest;
    return qlfuzz::WriteSeeds(argc, argv, {{"geo", "small", AsBytes(SmallGeo())}});
}
