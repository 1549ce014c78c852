/*
 * Turns the engine's materials and the caller's optional texts into the picker's fields, and
 * writes the picked row back.
 */
#include "ui/dialogs/select_material_logic.h"

#include <cstring>

#include "fennick/direct3d.h"
#include "sdk/requests.h"

using qlm::CSelectMaterialLogic;

CSelectMaterialLogic::CSelectMaterialLogic(const CDirect3D* engine, int* index, const char* prompt, const char* okText)
    : engine_(engine), index_(index), prompt_(prompt ? prompt : ""), okText_(okText ? okText : "") {}

tSelectMaterialFields CSelectMaterialLogic::Init() const {
    tSelectMaterialFields f;
    if (engine_)
        for (int i = 0; i < engine_->materials.count(); ++i) {
            const char* name = engine_->materials.GetMaterialName(i);
            // A null name still adds an empty entry, so list rows stay equal to material indices.
            f.names.emplace_back(name ? std::string(name, strnlen(name, MATERIAL_NAME_SIZE)) : "");
        }
    // An index of 5 with three materials fails the range test and leaves -1.
    if (index_ && *index_ >= 0 && *index_ < static_cast<int>(f.names.size())) f.selection = *index_;
    f.prompt = prompt_;
    f.okText = okText_;
    return f;
}

int CSelectMaterialLogic::OnOK(int selection) {
    if (index_) *index_ = selection;
    return IDOK;
}
