// libFuzzer entry over the engine's bitmap and Targa decoders: any bytes go
// to both; an image that comes back has one word per pixel.  An input either
// decoder takes counts as accepted.
#include <cstdint>
#include <span>
#include <string>

#include "accepted_inputs.h"
#include "fennick/imagefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    bool accepted = false;
    for (auto decode : {DecodeBmp, DecodeTga}) {
        tTextureImage image;
        std::string error;
        const bool ok = decode(bytes, image, error);
        if (ok != (image.pixels.size() == size_t(image.width) * size_t(image.height) && !image.pixels.empty()))
            __builtin_trap();
        if (!ok && error.empty()) __builtin_trap();
        accepted |= ok;
    }
    if (accepted) ++qlfuzz::AcceptedInputs();
    return 0;
}
