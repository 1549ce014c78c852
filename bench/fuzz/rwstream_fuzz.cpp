// The model stream reader and writer of liberty.qlf under the reader fuzz
// driver: every stream read is written in its own mode and must read again.
#include "liberty/rwstream_reader.h"
#include "liberty/rwstream_writer.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(rwstream::ReadModelStream, rwstream::WriteModelStream)
