// The .xo reader of tourer.qlf under the reader fuzz driver, with its
// writer: what was read is written, read again and written the same.
#include "reader_fuzz.h"
#include "tourer/xobj.h"

QL_READER_FUZZ(xobj::ReadObject, xobj::WriteObject)
