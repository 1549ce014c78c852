// tMaterials: the engine's material list (records in index order, record 0 the
// default material) and the texture set the records' texture indices name.
#pragma once
#include <vector>
#include "fennick/material.h"
#include "fennick/textureset.h"
#include "sdk/types.h"

class tRenderDevice;

// What CreateMaterial was given beyond the 188 bytes of the record.
struct tMaterialInfo {
    DWORD flags = 0;  // the creation flags argument
    int option = 0;   // the last (integer) argument
};

class QL_API tMaterials {
public:
    // The records, in index order; records.size() == count().
    std::vector<tMaterialRecord> records;
    // The textures the records' texture indices refer to.
    tTextureSet textures;

    int count() const { return int(records.size()); }
    bool IsValid(int index) const { return index >= 0 && index < count(); }
    tMaterialRecord* Get(int index) { return IsValid(index) ? &records[size_t(index)] : nullptr; }
    const tMaterialRecord* Get(int index) const { return IsValid(index) ? &records[size_t(index)] : nullptr; }
    // The extra data of a material; a default value when out of range.
    tMaterialInfo GetInfo(int index) const;
    void SetInfo(int index, const tMaterialInfo& info);

    // Appends a record; returns its index.
    int Add(const tMaterialRecord& record, const tMaterialInfo& info = {});
    // Removes material `index`; false when out of range.  Faces that use it or
    // a higher index are the caller's to renumber.
    bool DeleteMaterial(int index);
    // Removes every material; the textures too unless keepTextures (the
    // search paths and loaders stay).
    void DeleteAll(int keepTextures = 0);
    // The record's name, NULL when out of range.
    const char* GetMaterialName(int index) const;

    // Makes `index` the material for the following drawing; with a device the
    // material is applied to it.  Returns 1, or 0 (nothing changed) when the
    // index is out of range.
    int SetCurrentMaterial(tRenderDevice* device, int index, DWORD mode = 0, DWORD deviceFlags = 0);
    int GetCurrentMaterial() const { return current_; }

    // Keeps texture slots on their textures after the texture set changed:
    // after DeleteTexture(t) a slot on t becomes -1 and a slot above t moves
    // down one; after InsertTexture at t a slot at or above t moves up one.
    // Disabled slots (bitwise NOT of an index) are kept disabled.
    void FixTextureIndicesAfterDelete(int texture);
    void FixTextureIndicesAfterInsert(int texture);

    // Whole-list copies (undo snapshots).
    std::vector<tMaterialInfo> GetAllInfo() const { return info_; }
    void Replace(const std::vector<tMaterialRecord>& newRecords, const std::vector<tMaterialInfo>& newInfo);
    // Exchanges the whole list, textures included (not their loaders), with
    // `other`'s: a scene's materials held aside while another is built.
    void Swap(tMaterials& other) noexcept;

private:
    void SyncInfo();
    std::vector<tMaterialInfo> info_;
    int current_ = -1;
};
