// The fuzz seeds of coaster.qlf's ride reader, from the tests' fixture code.
#include "coaster_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace coastertest;
    return qlfuzz::WriteSeeds(argc, argv,
                              {{"ride", "two_fragments", Cat({Header(128), TriangleFragment(), TriangleFragment()})}});
}
