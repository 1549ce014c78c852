// "Unsupported Data browser" (template 163) without its widgets: the records
// of the document's unrecognized-data set of one type (or all), their
// details, deletion and the choice of one.
//
// Each list entry remembers the index of its record in the set, so details,
// Delete and OK act on the record the entry shows.
#pragma once
#include <string>
#include <vector>

#include "sdk/types.h"

class tUnDataSet;

constexpr int IDD_UNSUPPORTED_DATA = 163;
constexpr int IDC_UNDATA_LIST = 1070;
constexpr int IDC_UNDATA_TYPE = 1065;
constexpr int IDC_UNDATA_RECORDS_TYPE = 1066;
constexpr int IDC_UNDATA_TOTAL = 1067;
constexpr int IDC_UNDATA_DELETE = 1069;
// The type filter that lists every record.
constexpr int UNDATA_ALL_TYPES = 8;

// The name of a record type (ids 0 to 7); "Unknown type" for others.
const char* UnDataTypeName(DWORD id);
// The "Records type:" text for a block of `size` bytes in `records` records
// (empty for no records).
const char* UnDataRecordsType(DWORD size, DWORD records);

struct tUnDataDetails {
    bool deleteEnabled = false;
    std::string dataType;
    std::string recordsType;
    std::string totalRecords;
};

namespace qlm {

class CUnsupportedDataLogic {
public:
    CUnsupportedDataLogic(tUnDataSet* set, int typeFilter, int browseMode)
        : set_(set), typeFilter_(typeFilter), browseMode_(browseMode) {}

    // Lists the names of the records that pass the filter, in set order,
    // and selects the first entry.
    void FillList();
    const std::vector<std::string>& Entries() const { return entries_; }
    int Selection() const { return selection_; }
    // The list's selection changed.
    void Select(int entry);
    // Index in the set of the record the selected entry shows, or -1.
    int GetSelectedRecord() const;
    tUnDataDetails Details() const;
    // Delete (1069): removes the chosen record, then lists again.
    void OnDelete();
    // OK: the chosen record in browse mode, else -1.
    int OnOK() const;

private:
    bool Passes(DWORD id) const;

    tUnDataSet* set_;
    int typeFilter_;
    int browseMode_;
    std::vector<std::string> entries_;
    std::vector<int> records_;  // entry -> record index
    int selection_ = -1;
};

}  // namespace qlm
