/*
 * Translates between Qt key codes and Windows virtual-key codes in both directions. Digits,
 * letters and function keys are mapped by range, the rest through two tables, one of them for the
 * keypad. Other functions turn Qt's buttons and modifiers into MK_ flags or into the state of a
 * single key. The current state of a key comes from the backend.
 */
#include "platform/keys.h"

#include "platform/prompt.h"

namespace platform {
namespace {

// One row of a table that is searched by qt in one direction and by vk in the other.
struct KeyPair {
    int qt;
    int vk;
};

// Keys whose code does not follow from the character. First match wins for the
// reverse lookup, so the usual key of a code comes first.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_SysReq, VK_SNAPSHOT},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Super_R, VK_RWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Printer, VK_PRINT},
    {Qt::Key_Execute, VK_EXECUTE},
    {Qt::Key_Cancel, VK_CANCEL},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits of a US keyboard.
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
};

// Operators that have a code of their own on the keypad. Period and Comma share VK_DECIMAL, and
// the reverse lookup gives Period because it stands first.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
};

}  // namespace

// Returns 0 for a key without a code. A keypad key that the keypad block does not know goes on to
// the general rules, so Key_Enter still gives VK_RETURN with the keypad modifier set.
int virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (keypad) {
        // Key_7 on the keypad gives VK_NUMPAD0 + 7, where the same key on the main block gives
        // '7'.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + (qtKey - Qt::Key_0);
        for (const KeyPair& k : kKeypad)
            if (k.qt == qtKey) return k.vk;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;  // the codes are the characters
    // Function keys run without gaps in both sets, so Key_F5 gives VK_F1 + 4, which is VK_F5.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    return 0;
}

// The way back does not restore shifted characters: Key_Asterisk maps to '8', and '8' returns as
// Key_8. keypad may be null; otherwise it is set on every call and is true only for keypad codes.
// An unknown code gives 0.
int qtKeyFromVirtualKey(int virtualKey, bool* keypad) {
    if (keypad) *keypad = false;
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) return virtualKey;
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24) return Qt::Key_F1 + (virtualKey - VK_F1);
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) {
        if (keypad) *keypad = true;
        return Qt::Key_0 + (virtualKey - VK_NUMPAD0);
    }
    for (const KeyPair& k : kKeypad) {
        if (k.vk == virtualKey) {
            if (keypad) *keypad = true;
            return k.qt;
        }
    }
    // The left and right codes are not in kKeys and fold into the key without a side. Translating
    // VK_LSHIFT to Qt and back therefore gives VK_SHIFT.
    switch (virtualKey) {
        case VK_LSHIFT:
        case VK_RSHIFT: return Qt::Key_Shift;
        case VK_LCONTROL:
        case VK_RCONTROL: return Qt::Key_Control;
        case VK_LMENU:
        case VK_RMENU: return Qt::Key_Alt;
        default: break;
    }
    for (const KeyPair& k : kKeys)
        if (k.vk == virtualKey) return k.qt;
    return 0;
}

// Flags add up: a left drag with Ctrl held gives MK_LBUTTON | MK_CONTROL. Alt has no part in the
// result.
int mouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    int flags = 0;
    if (buttons.testFlag(Qt::LeftButton)) flags |= MK_LBUTTON;
    if (buttons.testFlag(Qt::RightButton)) flags |= MK_RBUTTON;
    if (buttons.testFlag(Qt::MiddleButton)) flags |= MK_MBUTTON;
    if (modifiers.testFlag(Qt::ShiftModifier)) flags |= MK_SHIFT;
    if (modifiers.testFlag(Qt::ControlModifier)) flags |= MK_CONTROL;
    return flags;
}

// Answers from the given modifiers and buttons alone, without asking the backend. These do not
// tell sides apart, so VK_LSHIFT and VK_RSHIFT are both down when either Shift is. Keys that they
// cannot describe, such as letters, count as up.
bool keyDownFromState(int virtualKey, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    switch (virtualKey) {
        case VK_SHIFT:
        case VK_LSHIFT:
        case VK_RSHIFT: return modifiers.testFlag(Qt::ShiftModifier);
        case VK_CONTROL:
        case VK_LCONTROL:
        case VK_RCONTROL: return modifiers.testFlag(Qt::ControlModifier);
        case VK_MENU:
        case VK_LMENU:
        case VK_RMENU: return modifiers.testFlag(Qt::AltModifier);
        case VK_LBUTTON: return buttons.testFlag(Qt::LeftButton);
        case VK_RBUTTON: return buttons.testFlag(Qt::RightButton);
        case VK_MBUTTON: return buttons.testFlag(Qt::MiddleButton);
        default: return false;
    }
}

bool isKeyDown(int virtualKey) { return backend().keyDown(virtualKey); }

// INT16_MIN has just the top bit set (0x8000), so both a test for a negative value and a mask of
// the high bit see a pressed key. The low bit, which Windows uses for the toggle state of keys
// such as Caps Lock, stays 0.
int16_t getKeyState(int virtualKey) { return isKeyDown(virtualKey) ? INT16_MIN : 0; }

}  // namespace platform
