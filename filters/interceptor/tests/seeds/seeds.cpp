// The fuzz seeds of interceptor.qlf's index and geometry readers, from the
// tests' fixture code: the index text, a NUL, then the geometry file.
#include <string>

#include "interceptor_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace interceptortest;
    const std::string index = kIndex;
    return qlfuzz::WriteSeeds(
        argc, argv, {{"hp2", "body_and_wheel", Cat({Bytes(index.begin(), index.end()), Bytes{0}, Geometry()})}});
}
