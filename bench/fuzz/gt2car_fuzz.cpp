// The Gran Turismo 2 car file reader of coupe.qlf under the reader fuzz driver.
#include "coupe/gt2car_reader.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(gt2car::ReadCarFile)
