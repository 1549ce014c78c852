// The collision file reader of liberty.qlf under the reader fuzz driver.
#include "liberty/colfile.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(colfile::ReadCollisionFile)
