// The RefPack decoder of unleashed.qlf under the reader fuzz driver.
#include "reader_fuzz.h"
#include "unleashed/refpack.h"

QL_READER_FUZZ(refpack::Unpack)
