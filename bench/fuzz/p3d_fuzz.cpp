// The .p3d model reader of tocathree.qlf under the reader fuzz driver.
#include "reader_fuzz.h"
#include "tocathree/p3d_reader.h"

QL_READER_FUZZ(p3d::ReadP3d)
