// The fuzz seeds of citylayout.qlf's reader, from the tests' fixture code.
#include "citylayout_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace citylayouttest;
    return qlfuzz::WriteSeeds(argc, argv, {{"citypsd", "city", City()}, {"citypsd", "city_reversed", City(true)}});
}
