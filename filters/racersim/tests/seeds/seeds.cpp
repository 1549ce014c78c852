// The fuzz seeds of racersim.qlf's model reader, from the tests' fixture
// code: two materials and two blocks, as the sweep reads them.
#include "racersim_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace racertest;
    const Bytes file =
        DofFile({{"Body", "paint", "body.tga", {0.1f, 0.2f, 0.3f, 0.4f}, 1, 1}, {"Glass", "", "", {}, 0, 0}},
                {Triangle(0, 0), Triangle(1, 2)});
    return qlfuzz::WriteSeeds(argc, argv, {{"dof", "two_blocks", file}});
}
