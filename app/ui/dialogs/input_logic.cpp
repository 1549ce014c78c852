/*
 * Moves values between the caller's memory and the text the input dialogs show; both classes write
 * to that memory only in OnOK.
 */
#include "ui/dialogs/input_logic.h"

#include "dravel/textfile.h"
#include "sdk/requests.h"
#include "ui/dialogs/bounded_text.h"

using qlm::CEditStringLogic;
using qlm::CValueInputLogic;

std::string CEditStringLogic::InitialText() const { return ReadBoundedText(text_, size_); }

int CEditStringLogic::OnOK(const std::string& edited) {
    CopyBoundedText(text_, size_, edited);
    return IDOK;
}

std::string CValueInputLogic::InitialText() const { return value_ ? Int2String(*value_) : std::string(); }

int CValueInputLogic::OnOK(const std::string& edited, bool minus) {
    if (!value_) return IDOK;
    std::string text = edited;
    // With the box ticked, 12 is read as -12.
    if (minus) text.insert(text.begin(), '-');
    *value_ = String2Int(text);
    return IDOK;
}
