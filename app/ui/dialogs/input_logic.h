// "Edit dialog:" (template 199) and "Value Input dialog" (template 200)
// without their widgets.
//
// The text dialog edits a caller's buffer of 64 bytes: it reads at most that
// many bytes of it and writes back at most 63 and a NUL.  The value dialog
// edits an int: at most 10 typed digits, a "-" box that negates, and a
// value beyond 32 bits is held to the int range.
#pragma once
#include <cstddef>
#include <string>

constexpr int IDD_EDIT_STRING = 199;
constexpr int IDD_VALUE_INPUT = 200;
constexpr int IDC_INPUT_PROMPT = 1181;
constexpr int IDC_STRING_EDIT = 1182;
constexpr int IDC_VALUE_EDIT = 1183;
constexpr int IDC_VALUE_MINUS = 1184;
constexpr size_t EDIT_STRING_SIZE = 64;
constexpr int EDIT_STRING_MAX_CHARS = 64;
constexpr int VALUE_INPUT_MAX_CHARS = 10;

namespace qlm {

class CEditStringLogic {
public:
    CEditStringLogic(char* text, const char* prompt, size_t size = EDIT_STRING_SIZE)
        : text_(text), prompt_(prompt), size_(size) {}

    bool HasBuffer() const { return text_ != nullptr; }
    const char* Prompt() const { return prompt_; }
    // The buffer's text (at most its size in bytes).
    std::string InitialText() const;
    // OK: the edited text into the buffer, cut to size - 1 bytes; IDOK.
    int OnOK(const std::string& edited);

private:
    char* text_;
    const char* prompt_;
    size_t size_;
};

class CValueInputLogic {
public:
    CValueInputLogic(int* value, const char* prompt) : value_(value), prompt_(prompt) {}

    bool HasValue() const { return value_ != nullptr; }
    const char* Prompt() const { return prompt_; }
    // The value in decimal, with its minus sign.
    std::string InitialText() const;
    // OK: "-" in front when the box is ticked, then the whole number at the
    // start of the text (0 for none); IDOK.
    int OnOK(const std::string& edited, bool minus);

private:
    int* value_;
    const char* prompt_;
};

}  // namespace qlm
