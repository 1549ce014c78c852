/*
 * Lists the records of a set that pass a type filter and maps each list entry to its record's
 * index. FillList builds entries_ and records_ in step, and Details, OnDelete and OnOK find their
 * record through GetSelectedRecord. It must run before the others have anything to act on.
 */
#include "ui/dialogs/undata_logic.h"

#include "dravel/numbers.h"
#include "dravel/undata.h"
#include "ui/dialogs/bounded_text.h"

using qlm::CUnsupportedDataLogic;

const char* UnDataTypeName(DWORD id) {
    static constexpr const char* kNames[] = {
        "Generic data", "Object data", "Colour data", "Material data",
        "Texture data", "Scene data",  "Filter data", "Plug-in data",
    };
    return id < sizeof(kNames) / sizeof(kNames[0]) ? kNames[id] : "Unknown type";
}

const char* UnDataRecordsType(DWORD size, DWORD records) {
    if (records == 0) return "";
    // Integer division drops the remainder: 10 bytes in 4 records give 2, "word/struct", while 12
    // in 4 give 3, "mixed: struct".
    switch (size / records) {
        case 1: return "BYTE/char";
        case 2: return "word/struct";
        case 4: return "dword/float/struct";
        default: return "mixed: struct";
    }
}

bool CUnsupportedDataLogic::Passes(DWORD id) const {
    // Widening keeps the comparison signed, so id 0xFFFFFFFF does not match a filter of -1.
    return typeFilter_ == UNDATA_ALL_TYPES || static_cast<int64_t>(id) == typeFilter_;
}

void CUnsupportedDataLogic::FillList() {
    entries_.clear();
    records_.clear();
    if (set_)
        for (int i = 0; i < set_->GetCount(); ++i) {
            const tUnrecognizedData* rec = set_->GetRec(i);
            if (!rec || !Passes(rec->id)) continue;
            entries_.push_back(ReadBoundedText(rec->name, UNDATA_NAME_SIZE));
            // If only records 1 and 4 pass, entries 0 and 1 map to 1 and 4.
            records_.push_back(i);
        }
    selection_ = entries_.empty() ? -1 : 0;
}

void CUnsupportedDataLogic::Select(int entry) {
    selection_ = entry >= 0 && entry < static_cast<int>(entries_.size()) ? entry : -1;
}

int CUnsupportedDataLogic::GetSelectedRecord() const {
    if (selection_ < 0 || selection_ >= static_cast<int>(records_.size())) return -1;
    return records_[static_cast<size_t>(selection_)];
}

tUnDataDetails CUnsupportedDataLogic::Details() const {
    tUnDataDetails d;
    // Set before the early return, so it depends on the list having entries, not on a selection.
    d.deleteEnabled = !entries_.empty();
    const int index = GetSelectedRecord();
    const tUnrecognizedData* rec = index >= 0 && set_ ? set_->GetRec(index) : nullptr;
    if (!rec) return d;
    d.recordsType = UnDataRecordsType(rec->size, rec->word);
    d.dataType = UnDataTypeName(rec->id);
    d.totalRecords = FormatUInt(rec->word);
    return d;
}

void CUnsupportedDataLogic::OnDelete() {
    const int index = GetSelectedRecord();
    if (index < 0 || !set_) return;
    set_->DeleteRec(index);
    // The stored indices describe the set before the deletion, so both lists are rebuilt.
    FillList();
}

int CUnsupportedDataLogic::OnOK() const { return browseMode_ && !entries_.empty() ? GetSelectedRecord() : -1; }
