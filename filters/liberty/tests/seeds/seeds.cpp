// The fuzz seeds of liberty.qlf's readers, from the tests' fixture code: a
// model stream of named frames and a collision file of two models.
#include "liberty_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    using namespace libtest;
    const FrameSpec car{FrameNamePayload("car")};
    const FrameSpec wheel{FrameNamePayload("wheel_vlo"), 0, 1, 0, 0};
    const ColModelSpec ramp{"ramp", 2, 3, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 7}}, 0};
    const ColModelSpec wall{"wall", 1, 1, {{0, 0, 0}, {0, 0, 5}, {2, 0, 0}, {2, 0, 5}}, {{0, 1, 2, 1}, {1, 3, 2, 9}},
                            0};
    return qlfuzz::WriteSeeds(argc, argv,
                              {
                                  {"rwstream", "two_frames", ModelFile({car, wheel}, {{}, {}}, {{0, 0}, {1, 1}})},
                                  {"colfile", "ramp_and_wall", Cat({ColModel(ramp), ColModel(wall)})},
                              });
}
