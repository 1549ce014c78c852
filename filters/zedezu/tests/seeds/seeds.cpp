// The fuzz seeds of zedezu.qlf's FFF reader, from the tests' fixture code.
#include "seed_writer.h"
#include "zedezu_fixture.h"

int main(int argc, char** argv) { return qlfuzz::WriteSeeds(argc, argv, {{"fff", "part", zedtest::PartFile()}}); }
