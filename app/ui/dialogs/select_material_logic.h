// "Select Material" (template 208) without its widgets: one material picked
// by name.  The caller's index is written on OK only.
#pragma once
#include <string>
#include <vector>

class CDirect3D;

constexpr int IDD_SELECT_MATERIAL = 208;
constexpr int IDC_SELECT_MATERIAL_LIST = 1073;
constexpr int IDC_SELECT_MATERIAL_PROMPT = 1181;
constexpr const char* kSelectMaterialPrompt = "Pick desired material:";

struct tSelectMaterialFields {
    std::vector<std::string> names;  // every material, in index order
    int selection = -1;
    std::string prompt;  // empty: the dialog's own text stays
    std::string okText;  // empty: the OK button's own text stays
};

namespace qlm {

class CSelectMaterialLogic {
public:
    // Any of index, prompt and okText may be NULL.
    CSelectMaterialLogic(const CDirect3D* engine, int* index, const char* prompt, const char* okText);
    tSelectMaterialFields Init() const;
    // OK with the list's selection (-1 none): stored, IDOK.
    int OnOK(int selection);

private:
    const CDirect3D* engine_;
    int* index_;
    std::string prompt_;
    std::string okText_;
};

}  // namespace qlm
