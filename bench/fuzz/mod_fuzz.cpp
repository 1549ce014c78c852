// The ".mod" reader of viperheat.qlf under the reader fuzz driver, with its
// writer: an image read is written again and must read back alike.
#include "reader_fuzz.h"
#include "viperheat/mod_file.h"

QL_READER_FUZZ(modfile::ReadModFile, modfile::WriteModImage)
