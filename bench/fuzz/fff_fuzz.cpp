// The FFF mesh reader of zedezu.qlf under the reader fuzz driver.
#include "reader_fuzz.h"
#include "zedezu/fff_reader.h"
#include "zedezu/fff_writer.h"

QL_READER_FUZZ(fff::ReadMesh, fff::WriteMesh)
