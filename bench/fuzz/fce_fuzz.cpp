// The car file reader of highstakes.qlf under the reader fuzz driver, with
// its writer: every car read is written, read again and written the same.
#include "highstakes/fce_reader.h"
#include "highstakes/fce_writer.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(fce::ReadCarFile, fce::WriteCarFile)
