// The .c3d image reader of rallytwo.qlf under the reader fuzz driver, with
// its writer: what was read is written, read again and written the same.
#include "rallytwo/c3d_reader.h"
#include "rallytwo/c3d_writer.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(c3d::ReadImage, c3d::WriteImage)
