// "Define Object Name" (template 155) without its widgets: a name unique in
// an object set and, optionally, two step counts.
//
// The caller's name buffer is edited in place and never receives more than
// `nameSize` bytes with its NUL (callers pass 64-byte buffers or an object's
// own name; 64 is the bound that fits both).  An OK with a name some object
// already has keeps the dialog open with a free suggestion built from the
// name cut before its first digit; a second OK accepts it.
#pragma once
#include <cstddef>
#include <string>

class tObjectSet;

constexpr int IDD_OBJECT_NAME = 155;
constexpr int IDC_OBJECT_NAME_EDIT = 1029;
constexpr int IDC_HORIZONTAL_STEPS = 1031;
constexpr int IDC_VERTICAL_STEPS = 1032;
constexpr int IDC_OBJECT_NAME_OK = 1021;
constexpr int IDC_REPLACE_OLD_OBJECT = 1022;
constexpr size_t OBJECT_NAME_DIALOG_SIZE = 64;

// What the dialog's fields show and what the user left in them.
struct tObjectNameFields {
    std::string name;
    bool nameEnabled = false;
    std::string horizontal;
    bool horizontalEnabled = false;
    std::string vertical;
    bool verticalEnabled = false;
};

namespace qlm {

class CObjectNameLogic {
public:
    // `suggestions` is the set that builds free names (the document's);
    // the name's own set when null.
    CObjectNameLogic(tObjectSet* objectSet, char* name, int* horizontalSteps, int* verticalSteps,
                     size_t nameSize = OBJECT_NAME_DIALOG_SIZE, tObjectSet* suggestions = nullptr);

    tObjectNameFields Init() const;
    // Longest name in bytes.
    size_t NameLimit() const { return nameSize_ ? nameSize_ - 1 : 0; }

    // OK (1021, Enter): IDOK when the name was free (steps stored), 0 when
    // it is taken and fields.name now holds the suggestion.
    int OnOK(tObjectNameFields& fields);
    // "Replace Old Object" (1022): the first other object with that name is
    // shown in a message box and deleted; then as OK.
    int OnReplace(tObjectNameFields& fields);

private:
    // Index of the first object named `text`, skipping the one whose name
    // is the caller's buffer; -1 for none.
    int FindOther(const std::string& text) const;
    // The object whose name array holds the buffer, or -1.
    int BufferOwner() const;
    std::string Suggest(std::string base) const;

    tObjectSet* set_;
    char* name_;
    int* horizontal_;
    int* vertical_;
    size_t nameSize_;
    tObjectSet* suggestions_;
};

}  // namespace qlm
