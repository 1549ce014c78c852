// Records of data that an import kept without interpreting them.
#pragma once
#include <vector>
#include "sdk/types.h"

constexpr int UNDATA_NAME_SIZE = 64;

class QL_API tUnrecognizedData {
public:
    char name[UNDATA_NAME_SIZE] = {};
    DWORD id = 0;    // the record's type
    DWORD word = 0;  // second word, the owner's meaning
    BYTE* data = nullptr;
    DWORD size = 0;

    tUnrecognizedData() = default;
    tUnrecognizedData(const char* recName, DWORD recId, DWORD recWord, const void* bytes, DWORD bytesSize);
    tUnrecognizedData(const tUnrecognizedData& o);
    tUnrecognizedData& operator=(const tUnrecognizedData& o);
    ~tUnrecognizedData();

    void SetName(const char* text);
    // Makes room for n bytes (zeroed) and sets word; returns the buffer.
    BYTE* Allocate(DWORD n, DWORD secondWord);
    BYTE* GetDataPtr() { return data; }
    const BYTE* GetDataPtr() const { return data; }
    DWORD GetSize() const { return size; }
};

class QL_API tUnDataSet {
public:
    tUnDataSet() = default;
    tUnDataSet(const tUnDataSet& o);
    tUnDataSet& operator=(const tUnDataSet& o);
    ~tUnDataSet();

    // A new record holding a copy of the bytes; returns it (owned by the set).
    tUnrecognizedData* CreateRec(const char* name, DWORD id, DWORD word, const void* data, DWORD size);
    // Takes ownership of a heap record; returns its index (-1 for NULL).
    int AddRec(tUnrecognizedData* rec);
    int GetCount() const { return static_cast<int>(records_.size()); }
    tUnrecognizedData* GetRec(int i) const;
    // The first record of that name (and id, unless id is ANY_ID), or NULL.
    static constexpr DWORD ANY_ID = 0xFFFFFFFF;
    tUnrecognizedData* FindRec(const char* name, DWORD id = ANY_ID) const;
    void DeleteRec(int i);
    void Clear();

private:
    std::vector<tUnrecognizedData*> records_;
};
