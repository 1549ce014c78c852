// The Test Drive 6 .dat reader of testdrive.qlf under the reader fuzz driver,
// with its writer: what was read is written, read again and written the same.
#include "reader_fuzz.h"
#include "testdrive/td6.h"

QL_READER_FUZZ(td6::ReadModel, td6::WriteModel)
