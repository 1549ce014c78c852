// The gp4 reader of pitwall.qlf, with its writer.
#include "pitwall/gp4_reader.h"
#include "pitwall/gp4_writer.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(gp4::ReadGp4File, gp4::WriteGp4File)
