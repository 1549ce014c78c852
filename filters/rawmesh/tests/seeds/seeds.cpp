// The fuzz seeds of rawmesh.qlf's BIN reader, from the tests' fixture code.
#include "rawmesh_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace rawmeshtest;
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"bin", "two_faces", TwoFaceSceneFile(false)},
                                  {"bin", "two_faces_mtm1", TwoFaceSceneFile(true)},
                              });
}
