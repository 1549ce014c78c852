// The city layout reader of citylayout.qlf under the reader fuzz driver.
#include "citylayout/city_psd.h"
#include "reader_fuzz.h"

QL_READER_FUZZ(citypsd::ReadCityFile)
