/*
 * Checks the conversions between Qt keys and Windows virtual-key codes in both directions, along
 * with the mouse flags and key states worked out from Qt buttons and modifiers. The first four
 * tests pass all their input as arguments. The last one installs a scripted backend and changes
 * its key state between queries, because getKeyState and isKeyDown ask the current backend
 * instead.
 */
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/scripted_prompts.h"

namespace {

// One row of the forward table: a Qt key with its modifiers and the code expected for the pair. A
// vk of 0 means that the key has no Windows code.
struct KeyCase {
    int qt;
    Qt::KeyboardModifiers mods;
    int vk;
};

// The modifiers decide the code as much as the key does. Qt::Key_0 gives '0' (0x30) alone but 0x60
// with the keypad modifier, and Qt::Key_Asterisk gives 0x6A on the keypad but '8' with Shift. Home
// stays 0x24 either way. Qt reports Shift+Tab as a key of its own, Key_Backtab, which has to fold
// back into 0x09.
TEST(Keys, QtKeysGiveWindowsCodes) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    const KeyCase cases[] = {
        {Qt::Key_Left, none, 0x25},
        {Qt::Key_Up, none, 0x26},
        {Qt::Key_Right, none, 0x27},
        {Qt::Key_Down, none, 0x28},
        {Qt::Key_Delete, none, 0x2E},
        {Qt::Key_Insert, none, 0x2D},
        {Qt::Key_Shift, none, 0x10},
        {Qt::Key_Control, none, 0x11},
        {Qt::Key_Alt, none, 0x12},
        {Qt::Key_Escape, none, 0x1B},
        {Qt::Key_Return, none, 0x0D},
        {Qt::Key_Enter, pad, 0x0D},
        {Qt::Key_Tab, none, 0x09},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0x09},
        {Qt::Key_Backspace, none, 0x08},
        {Qt::Key_Space, none, 0x20},
        {Qt::Key_PageUp, none, 0x21},
        {Qt::Key_PageDown, none, 0x22},
        {Qt::Key_End, none, 0x23},
        {Qt::Key_Home, none, 0x24},
        {Qt::Key_Home, pad, 0x24},
        {Qt::Key_F1, none, 0x70},
        {Qt::Key_F12, none, 0x7B},
        {Qt::Key_F24, none, 0x87},
        {Qt::Key_0, none, '0'},
        {Qt::Key_9, none, '9'},
        {Qt::Key_A, none, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_0, pad, 0x60},
        {Qt::Key_9, pad, 0x69},
        {Qt::Key_Asterisk, pad, 0x6A},
        {Qt::Key_Plus, pad, 0x6B},
        {Qt::Key_Minus, pad, 0x6D},
        {Qt::Key_Period, pad, 0x6E},
        {Qt::Key_Slash, pad, 0x6F},
        {Qt::Key_NumLock, none, 0x90},
        {Qt::Key_ScrollLock, none, 0x91},
        {Qt::Key_Pause, none, 0x13},
        {Qt::Key_CapsLock, none, 0x14},
        {Qt::Key_Clear, none, 0x0C},
        // the main keyboard's symbols are OEM keys, shifted ones give their key
        {Qt::Key_Plus, none, VK_OEM_PLUS},
        {Qt::Key_Minus, none, VK_OEM_MINUS},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {Qt::Key_Asterisk, Qt::ShiftModifier, '8'},
        {Qt::Key_unknown, none, 0},
        {Qt::Key_Dead_Grave, none, 0},
    };
    for (const KeyCase& c : cases) {
        // The trace shows the Qt key alone, so the two rows of Key_Home, for example, look the
        // same in a failure message.
        SCOPED_TRACE(c.qt);
        EXPECT_EQ(platform::virtualKeyFromQt(c.qt, c.mods), c.vk);
    }
}

// Goes from code to Qt key and back. The keypad flag must survive the trip: the table above has
// Key_0 for both '0' and 0x60, and the key number alone could not tell them apart.
TEST(Keys, EveryListedCodeComesBackFromItsQtKey) {
    // The modifier keys 16 to 18 are left out here and are covered in the forward direction only.
    std::vector<int> codes = {8,  9,  12, 13, 19, 20,  27,  32,  33,  34,  35,  36, 37,
                              38, 39, 40, 45, 46, 144, 145, 106, 107, 109, 110, 111};
    // Both ends count: 0x70 to 0x87 is F1 to F24, 24 codes.
    for (int vk = 0x70; vk <= 0x87; ++vk) codes.push_back(vk);
    for (int vk = '0'; vk <= '9'; ++vk) codes.push_back(vk);
    for (int vk = 'A'; vk <= 'Z'; ++vk) codes.push_back(vk);
    for (int vk = 0x60; vk <= 0x69; ++vk) codes.push_back(vk);
    for (int vk : codes) {
        SCOPED_TRACE(vk);
        bool keypad = false;
        const int qt = platform::qtKeyFromVirtualKey(vk, &keypad);
        // 0 is the answer for a code without a Qt key. The assertion ends the whole test, so codes
        // after the first failing one go unchecked.
        ASSERT_NE(qt, 0);
        EXPECT_EQ(platform::virtualKeyFromQt(qt, keypad ? Qt::KeypadModifier : Qt::NoModifier), vk);
    }
    EXPECT_EQ(platform::qtKeyFromVirtualKey(0), 0);
}

// Each held button or modifier adds its own bit, so Left with Shift and Control gives 0x01 | 0x04
// | 0x08 = 0x0D. Alt and the keypad modifier have no MK_ bit and must add nothing.
TEST(Keys, MouseKeyFlags) {
    EXPECT_EQ(platform::mouseKeyFlags(Qt::NoButton, Qt::NoModifier), 0);
    EXPECT_EQ(platform::mouseKeyFlags(Qt::LeftButton, Qt::NoModifier), MK_LBUTTON);
    EXPECT_EQ(platform::mouseKeyFlags(Qt::RightButton | Qt::MiddleButton, Qt::NoModifier), MK_RBUTTON | MK_MBUTTON);
    EXPECT_EQ(platform::mouseKeyFlags(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier),
              MK_LBUTTON | MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(platform::mouseKeyFlags(Qt::NoButton, Qt::AltModifier | Qt::KeypadModifier), 0);
    EXPECT_EQ(MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON, 0x1F);
}

// Qt's modifiers do not tell left from right, so VK_RSHIFT counts as down whenever Shift is held.
// A letter cannot be derived from modifiers and buttons at all and reads as up.
TEST(Keys, KeyStateFromModifiersAndButtons) {
    const auto mods = Qt::ShiftModifier | Qt::AltModifier;
    EXPECT_TRUE(platform::keyDownFromState(VK_SHIFT, mods, Qt::NoButton));
    EXPECT_TRUE(platform::keyDownFromState(VK_RSHIFT, mods, Qt::NoButton));
    EXPECT_TRUE(platform::keyDownFromState(VK_MENU, mods, Qt::NoButton));
    EXPECT_FALSE(platform::keyDownFromState(VK_CONTROL, mods, Qt::NoButton));
    EXPECT_TRUE(platform::keyDownFromState(VK_RBUTTON, Qt::NoModifier, Qt::RightButton));
    EXPECT_FALSE(platform::keyDownFromState('A', mods, Qt::LeftButton));
}

TEST(Keys, GetKeyStateAsksTheBackend) {
    qltest::ScriptedPrompts prompts;
    EXPECT_EQ(platform::getKeyState(VK_CONTROL), 0);
    prompts.backend().setKeyDown(VK_CONTROL, true);
    EXPECT_LT(platform::getKeyState(VK_CONTROL), 0);
    // Callers may test the sign or bit 15, so a held key has to satisfy both. As a signed 16-bit
    // value 0x8000 is -32768, which is negative and keeps the bit when widened to int.
    EXPECT_NE(platform::getKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_TRUE(platform::isKeyDown(VK_CONTROL));
    EXPECT_FALSE(platform::isKeyDown(VK_SHIFT));
    prompts.backend().setKeyDown(VK_CONTROL, false);
    EXPECT_FALSE(platform::isKeyDown(VK_CONTROL));
}

}  // namespace
