// The BIN mesh reader of rawmesh.qlf, with its writer.
#include "rawmesh/bin_reader.h"
#include "rawmesh/bin_writer.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(binmesh::ReadBinFile, binmesh::WriteBinFile)
