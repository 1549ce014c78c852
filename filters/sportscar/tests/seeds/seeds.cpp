// The fuzz seeds of sportscar.qlf's reader, from the tests' fixture code:
// the wing of each game behind the byte that picks it.
#include "seed_writer.h"
#include "sportscar_fixture.h"

int main(int argc, char** argv) {
    using namespace sportscartest;
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"vrl", "wing_sportscar", Cat({Bytes{0}, WingFile(vrlfile::kSportsCarGT)})},
                                  {"vrl", "wing_formula", Cat({Bytes{1}, WingFile(vrlfile::kFormulaOne2000)})},
                              });
}
