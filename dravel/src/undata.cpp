// Unrecognized-data records and their set.
#include "dravel/undata.h"

#include <cstdio>
#include <cstring>

// Without bytes the record still gets bytesSize bytes, all zero. Allocate frees the previous data
// first, so this relies on data starting out null.
tUnrecognizedData::tUnrecognizedData(const char* recName, DWORD recId, DWORD recWord, const void* bytes,
                                     DWORD bytesSize) {
    SetName(recName);
    id = recId;
    Allocate(bytesSize, recWord);
    if (bytes && bytesSize) std::memcpy(data, bytes, bytesSize);
}

tUnrecognizedData::tUnrecognizedData(const tUnrecognizedData& o) { *this = o; }

tUnrecognizedData& tUnrecognizedData::operator=(const tUnrecognizedData& o) {
    // Needed because Allocate frees data before the copy below reads o.data; on self-assignment
    // both are the same buffer.
    if (this == &o) return *this;
    std::memcpy(name, o.name, sizeof(name));
    name[sizeof(name) - 1] = '\0';
    id = o.id;
    Allocate(o.size, o.word);
    if (o.size) std::memcpy(data, o.data, o.size);
    return *this;
}

tUnrecognizedData::~tUnrecognizedData() { delete[] data; }

void tUnrecognizedData::SetName(const char* text) { std::snprintf(name, sizeof(name), "%s", text ? text : ""); }

// Replaces the buffer with a zero-filled one; the old contents are lost, not carried over. Zero
// bytes give a null pointer. The record keeps ownership of what it returns.
BYTE* tUnrecognizedData::Allocate(DWORD n, DWORD secondWord) {
    delete[] data;
    data = n ? new BYTE[n]() : nullptr;
    size = n;
    word = secondWord;
    return data;
}

tUnDataSet::tUnDataSet(const tUnDataSet& o) { *this = o; }

tUnDataSet& tUnDataSet::operator=(const tUnDataSet& o) {
    // Clear would delete the very records about to be copied. The copies are deep, so the two sets
    // never share a record.
    if (this == &o) return *this;
    Clear();
    for (const tUnrecognizedData* r : o.records_) records_.push_back(new tUnrecognizedData(*r));
    return *this;
}

tUnDataSet::~tUnDataSet() { Clear(); }

tUnrecognizedData* tUnDataSet::CreateRec(const char* name, DWORD id, DWORD word, const void* data, DWORD size) {
    tUnrecognizedData* r = new tUnrecognizedData(name, id, word, data, size);
    records_.push_back(r);
    return r;
}

// Takes ownership: rec must come from new and belong to no other set, since Clear and DeleteRec
// delete it. Returns its index, or -1 for null.
int tUnDataSet::AddRec(tUnrecognizedData* rec) {
    if (!rec) return -1;
    records_.push_back(rec);
    return GetCount() - 1;
}

tUnrecognizedData* tUnDataSet::GetRec(int i) const { return (i >= 0 && i < GetCount()) ? records_[i] : nullptr; }

// Returns the first match in the order of adding; ANY_ID matches on the name alone. The set still
// owns the result.
tUnrecognizedData* tUnDataSet::FindRec(const char* name, DWORD id) const {
    if (!name) return nullptr;
    for (tUnrecognizedData* r : records_)
        if (std::strcmp(r->name, name) == 0 && (id == ANY_ID || r->id == id)) return r;
    return nullptr;
}

// Later records move down by one index, so a loop that deletes while counting up must not advance
// after a deletion.
void tUnDataSet::DeleteRec(int i) {
    if (i < 0 || i >= GetCount()) return;
    delete records_[i];
    records_.erase(records_.begin() + i);
}

void tUnDataSet::Clear() {
    for (tUnrecognizedData* r : records_) delete r;
    records_.clear();
}
