// The .dof reader of racersim.qlf under the reader fuzz driver, with its
// writer: what was read is written, read again and written the same.
#include "racersim/dof_reader.h"
#include "racersim/dof_writer.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(dof::ReadFile, dof::WriteFile)
