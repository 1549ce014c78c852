// The fuzz seeds of tourer.qlf's reader, from the tests' fixture code.
#include "seed_writer.h"
#include "tourer_fixture.h"

int main(int argc, char** argv) { return qlfuzz::WriteSeeds(argc, argv, {{"xobj", "quad", tourertest::QuadFile()}}); }
