// The .4ds reader of lostheaven.qlf under the reader fuzz driver, with its
// writer.
#include "lostheaven/fourds_codec.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(fourds::ReadFile, fourds::WriteFile)
