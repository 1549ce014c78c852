// The fuzz seeds of polyloader.qlf's LightWave loader, from the tests'
// fixture code: a file of each generation.
#include "polyloader_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace polyloadertest;
    return qlfuzz::WriteSeeds(
        argc, argv, {{"lwo", "two_layers_lwo2", TwoLayerLwo2()}, {"lwo", "quad_pentagon_lwob", QuadPentagonLwob()}});
}
