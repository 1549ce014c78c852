// The fuzz seeds of highstakes.qlf's car file reader, from the tests'
// fixture code.
#include "highstakes_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    return qlfuzz::WriteSeeds(argc, argv, {{"fce", "small_car", hstest::SmallCarFile()}});
}
