// The .cin companion file reader of rallytwo.qlf under the reader fuzz
// driver, with its writer.
#include "rallytwo/cin.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(cin::ReadImage, cin::WriteImage)
