/*
 * Loads a packed file whole, unpacks it and keeps the image for copying. CopyImage works only
 * after Unpack has succeeded, which unpackedOk_ records; failures, running out of memory included,
 * become texts in error_.
 */
#include "unleashed/crp_parser.h"

#include <fstream>
#include <iterator>
#include <new>

#include "unleashed/refpack.h"

bool CRPParser::Unpack() {
    // The old result goes first, so a failed repeat call does not leave the earlier image on
    // offer.
    unpackedOk_ = false;
    unpacked_.clear();
    try {
        std::ifstream in(path_, std::ios::binary);
        if (!in) {
            error_ = "File " + path_ + " couldn't be opened";
            return false;
        }
        const std::vector<uint8_t> packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            error_ = "File " + path_ + " couldn't be opened";
            return false;
        }
        if (!refpack::IsPacked(packed)) {
            error_ = "Invalid pack code";
            return false;
        }
        refpack::UnpackResult result = refpack::Unpack(packed);
        if (!result.ok) {
            error_ = result.error;
            return false;
        }
        unpacked_ = std::move(result.file);
    } catch (const std::bad_alloc&) {
        error_ = "Memory couldn't be allocated";
        return false;
    }
    unpackedOk_ = true;
    return true;
}

bool CRPParser::CopyImage(std::vector<uint8_t>& image) {
    if (!unpackedOk_) {
        // A text left by a failed Unpack is kept, since it tells more than this general one.
        if (error_.empty()) error_ = "CRPParser hasn't been initialized";
        return false;
    }
    try {
        image = unpacked_;
    } catch (const std::bad_alloc&) {
        error_ = "Memory couldn't be allocated";
        return false;
    }
    return true;
}
