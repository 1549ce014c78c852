// The package reader and writer of midtowntwo.qlf under the reader fuzz
// driver.
#include "midtowntwo/pkg_reader.h"
#include "midtowntwo/pkg_writer.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(pkg::ReadPackage, pkg::WritePackage)
