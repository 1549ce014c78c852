// The service dialogs' logic: names unique in a set within the caller's
// buffer, the navigation list acting on the marked objects, text and value
// input, and the unsupported-data browser's entries and records.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "dravel/undata.h"
#include "sdk/requests.h"
#include "support/scripted_prompts.h"
#include "ui/dialogs/bounded_text.h"
#include "ui/dialogs/input_logic.h"
#include "ui/dialogs/navigation_logic.h"
#include "ui/dialogs/object_name_logic.h"
#include "ui/dialogs/undata_logic.h"

using qlm::CEditStringLogic;
using qlm::CObjectNameLogic;
using qlm::CObjectsNavigationLogic;
using qlm::CUnsupportedDataLogic;
using qlm::CValueInputLogic;

namespace {

// Adds one object per name, so the index in the set is the position in the list, and the same name
// may come twice.
tObjectSet SetOf(std::initializer_list<const char*> names) {
    tObjectSet set;
    for (const char* n : names) {
        tObject o(n);
        set.AddObject(&o);
    }
    return set;
}

// A 64-byte name buffer followed by guard bytes that must never change.
struct GuardedBuffer {
    // The text with its terminator has to fit in 64 bytes, or it would touch the guard itself.
    explicit GuardedBuffer(const char* text) {
        std::memset(bytes, '#', sizeof bytes);
        std::strcpy(bytes, text);
    }
    char* data() { return bytes; }
    bool GuardIntact() const {
        for (size_t i = 64; i < sizeof bytes; ++i)
            if (bytes[i] != '#') return false;
        return true;
    }
    char bytes[64 + 16];
};

// ---- Define Object Name ----

TEST(ObjectNameLogic, ATakenNameGivesTheNextFreeNameAndASecondOKAcceptsIt) {
    tObjectSet set = SetOf({"Box", "Box1"});
    GuardedBuffer name("Box");
    CObjectNameLogic logic(&set, name.data(), nullptr, nullptr);
    tObjectNameFields f = logic.Init();
    EXPECT_EQ(f.name, "Box");
    EXPECT_TRUE(f.nameEnabled);
    EXPECT_FALSE(f.horizontalEnabled);

    // 0 keeps the dialog open. Box is taken, so numbers are tried behind it: Box1 is taken too and
    // Box2 is free. The field now holds the suggestion, and OK on it succeeds.
    EXPECT_EQ(logic.OnOK(f), 0);
    EXPECT_EQ(f.name, "Box2");
    EXPECT_STREQ(name.data(), "Box");  // written also when taken
    EXPECT_EQ(logic.OnOK(f), IDOK);
    EXPECT_STREQ(name.data(), "Box2");
}

TEST(ObjectNameLogic, TheSuggestionIsBuiltFromTheNameCutBeforeItsFirstDigit) {
    tObjectSet set = SetOf({"Box12"});
    GuardedBuffer name("");
    CObjectNameLogic logic(&set, name.data(), nullptr, nullptr);
    tObjectNameFields f;
    f.name = "Box12";
    // Box12 is cut to Box before the number is added, so the result is Box1 and not Box121.
    EXPECT_EQ(logic.OnOK(f), 0);
    EXPECT_EQ(f.name, "Box1");
    f.name = "box12";  // names compare case by case
    EXPECT_EQ(logic.OnOK(f), IDOK);
}

TEST(ObjectNameLogic, NamesNeverOverrunTheBufferAndSuggestionsFitIt) {
    const std::string longName(63, 'x');
    tObjectSet set = SetOf({longName.c_str()});
    GuardedBuffer name("");
    CObjectNameLogic logic(&set, name.data(), nullptr, nullptr);

    tObjectNameFields f;
    f.name = std::string(200, 'y');
    EXPECT_EQ(logic.OnOK(f), IDOK);
    EXPECT_EQ(std::string(name.data()), std::string(63, 'y'));
    EXPECT_TRUE(name.GuardIntact());

    // A UTF-8 letter across the limit is left out whole.
    f.name = std::string(62, 'a') + "\xC3\xA9";
    EXPECT_EQ(logic.OnOK(f), IDOK);
    EXPECT_EQ(std::strlen(name.data()), 62u);

    // The taken name already has full length, so its end has to give way to the digit: a
    // suggestion merely lengthened to 64 would be cut back to the same taken name.
    f.name = longName;
    EXPECT_EQ(logic.OnOK(f), 0);
    EXPECT_LE(f.name.size(), 63u);
    EXPECT_EQ(f.name.back(), '1');
    EXPECT_EQ(logic.OnOK(f), IDOK);
    EXPECT_TRUE(name.GuardIntact());
}

TEST(ObjectNameLogic, StepCountsAreReadAsWholeNumbersWithoutOverflow) {
    tObjectSet set;
    int h = 12, v = 3;
    // A null name buffer disables the name field, while the two step pointers are read at Init and
    // written at OK. Too large a number stops at INT_MAX instead of wrapping, and an empty field
    // counts as 0.
    CObjectNameLogic logic(&set, nullptr, &h, &v);
    tObjectNameFields f = logic.Init();
    EXPECT_FALSE(f.nameEnabled);
    EXPECT_EQ(f.horizontal, "12");
    EXPECT_EQ(f.vertical, "3");
    f.name = "Fresh";
    f.horizontal = "99999999999";
    f.vertical = "";
    EXPECT_EQ(logic.OnOK(f), IDOK);
    EXPECT_EQ(h, INT_MAX);
    EXPECT_EQ(v, 0);
}

TEST(ObjectNameLogic, ReplaceOldObjectDeletesTheNamedObjectAfterShowingItsName) {
    qltest::ScriptedPrompts prompts;
    tObjectSet set = SetOf({"Cyl", "Box", "Box"});
    GuardedBuffer name("Box");
    CObjectNameLogic logic(&set, name.data(), nullptr, nullptr);
    tObjectNameFields f = logic.Init();
    EXPECT_EQ(logic.OnReplace(f), 0);  // one deleted, the second Box still takes the name
    ASSERT_EQ(prompts.texts(), (std::vector<std::string>{"Box"}));
    EXPECT_EQ(set.count, 2);
    // The refused attempt has put a suggestion into the field, so the name is typed again. With
    // the second Box deleted nobody holds it, and OK goes through.
    f.name = "Box";
    EXPECT_EQ(logic.OnReplace(f), IDOK);
    EXPECT_EQ(set.count, 1);
    EXPECT_STREQ(set.objects[0].name, "Cyl");
    EXPECT_STREQ(name.data(), "Box");

    f.name = "Nobody";
    EXPECT_EQ(logic.OnReplace(f), IDOK);
    EXPECT_EQ(prompts.texts().size(), 2u);
    EXPECT_EQ(set.count, 1);
}

TEST(ObjectNameLogic, ABufferThatIsAnObjectsOwnNameFollowsItsObject) {
    // A copied object named like its original, asked for a name in place.
    qltest::ScriptedPrompts prompts;
    tObjectSet set = SetOf({"Box", "Cyl", "Box"});
    // The buffer lies inside the third object itself. Deleting the first Box moves the rest down,
    // so the logic has to write to where that object then is and not to the old address, and the
    // object's own name must not count as taken.
    CObjectNameLogic logic(&set, set.objects[2].name, nullptr, nullptr, OBJECT_NAME_SIZE);
    tObjectNameFields f = logic.Init();
    EXPECT_EQ(logic.OnReplace(f), IDOK);  // deletes the original, never the copy itself
    ASSERT_EQ(set.count, 2);
    EXPECT_STREQ(set.objects[0].name, "Cyl");
    EXPECT_STREQ(set.objects[1].name, "Box");

    f.name = "Renamed";
    CObjectNameLogic again(&set, set.objects[1].name, nullptr, nullptr, OBJECT_NAME_SIZE);
    EXPECT_EQ(again.OnOK(f), IDOK);
    EXPECT_STREQ(set.objects[1].name, "Renamed");
}

// ---- Objects Navigation ----

class NavigationTest : public ::testing::Test {
protected:
    // The logic keeps working on this set, which is therefore declared first. The selected object
    // is one of two with the same name, so a lookup by name would not tell them apart.
    NavigationTest() : set(SetOf({"Box", "axle", "Box", "Wheel"})), nav(&set) {
        set.objects[2].Select();
        set.objects[3].Hide();
    }
    void Open(int action, int filter, int preselection) {
        // The buttons are numbered in this order for Press: 0 the action, 1 Cancel, 2 All, 3 None.
        nav.Setup("Caption", "Text", "Go", "Cancel", "All", "None", action, NAV_CANCEL, NAV_ALL, NAV_NONE, filter,
                  preselection);
        nav.Init();
    }
    std::vector<int> Indices() const {
        std::vector<int> out;
        for (const tNavigationRow& r : nav.Rows()) out.push_back(r.objectIndex);
        return out;
    }
    std::vector<bool> Marks() const {
        std::vector<bool> out;
        for (const tNavigationRow& r : nav.Rows()) out.push_back(r.marked);
        return out;
    }

    tObjectSet set;
    CObjectsNavigationLogic nav;
};

TEST_F(NavigationTest, RowsAreSortedAndActOnTheMarkedObjectEvenWithSharedNames) {
    Open(NAV_HIDE, LF_VISIBLE, LF_SELECTED);
    // The sort ignores case, since axle comes before Box, and the two Boxes keep their order in
    // the set. Wheel is hidden and so not listed. Rows carry object indices, and only row 2 is
    // marked, so only object 2 is hidden.
    EXPECT_EQ(Indices(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(nav.Press(0), IDOK);
    EXPECT_FALSE(set.objects[0].Hidden());  // the other "Box" stays
    EXPECT_TRUE(set.objects[2].Hidden());
    EXPECT_FALSE(set.objects[1].Hidden());
}

TEST_F(NavigationTest, PreselectionAllMarksEveryListedRowAndAllNoneKeepTheDialogOpen) {
    Open(NAV_DISABLE, LF_ALL, LF_ALL);
    EXPECT_EQ(Marks(), std::vector<bool>(4, true));
    EXPECT_EQ(nav.Press(3), 0);  // None
    EXPECT_EQ(Marks(), std::vector<bool>(4, false));
    EXPECT_EQ(nav.Press(2), 0);  // All
    // Row 0 is axle, object 1: rows and objects are numbered differently.
    nav.SetMarked(0, false);
    EXPECT_EQ(nav.Press(0), IDOK);
    EXPECT_FALSE(set.objects[1].Disabled());  // "axle", unmarked at that moment
    EXPECT_TRUE(set.objects[0].Disabled());
    EXPECT_TRUE(set.objects[3].Disabled());
}

TEST_F(NavigationTest, CancelAndUnknownFiltersChangeNothing) {
    Open(NAV_SELECT, 42, LF_ALL);
    EXPECT_TRUE(nav.Rows().empty());
    EXPECT_EQ(nav.Press(0), IDOK);
    Open(NAV_SELECT, LF_ALL, LF_ALL);
    EXPECT_EQ(nav.Press(1), IDCANCEL);
    EXPECT_FALSE(set.objects[0].Selected());
    // An action outside the table applies nothing and still ends with OK.
    Open(77, LF_ALL, LF_ALL);
    EXPECT_EQ(nav.Press(0), IDOK);
    EXPECT_FALSE(set.objects[0].Selected());
}

TEST(NavigationRequests, PresetsOfTheObjectListRequests) {
    const auto hide = ObjectListRequestSetup(SR_HIDE_OBJECTS, nullptr);
    ASSERT_TRUE(hide);
    EXPECT_EQ(hide->description, "Mark Objects in the list below to Hide them");
    EXPECT_EQ(hide->buttonTexts, (std::array<std::string, 4>{"OK", "Cancel", "All", "None"}));
    EXPECT_EQ(hide->actions, (std::array<int, 4>{NAV_HIDE, NAV_CANCEL, NAV_ALL, NAV_NONE}));
    EXPECT_EQ(hide->listFilter, LF_VISIBLE);
    EXPECT_EQ(hide->preselection, LF_ALL);
    const auto select = ObjectListRequestSetup(SR_SELECT_OBJECTS, "Mine");
    ASSERT_TRUE(select);
    EXPECT_EQ(select->description, "Mine");
    EXPECT_EQ(select->preselection, LF_SELECTED);
    EXPECT_FALSE(ObjectListRequestSetup(SR_OBJECTS_DIALOG, nullptr));

    // Here the record supplies the action button's text, the action and both filters; a null
    // description falls back to the default one.
    const tObjectsDialogRecord record{"Unite", NAV_SELECT, LF_UNSELECTED, LF_MARKED};
    const tNavigationSetup own = ObjectsDialogSetup(nullptr, record);
    EXPECT_EQ(own.description, "Mark Objects in the list ro perfrom an action");
    EXPECT_EQ(own.buttonTexts[0], "Unite");
    EXPECT_EQ(own.listFilter, LF_UNSELECTED);
}

// ---- Edit and value input ----

TEST(EditStringLogic, KeepsToTheSixtyFourByteBuffer) {
    GuardedBuffer text("start");
    CEditStringLogic logic(text.data(), nullptr);
    EXPECT_EQ(logic.InitialText(), "start");
    EXPECT_EQ(logic.OnOK(std::string(64, 'z')), IDOK);
    EXPECT_EQ(std::string(text.data()), std::string(63, 'z'));
    EXPECT_TRUE(text.GuardIntact());

    // All 64 bytes are text and no terminator follows, so the reader has to stop at the size of
    // the buffer and not search for a zero.
    char unterminated[64];
    std::memset(unterminated, 'q', sizeof unterminated);
    CEditStringLogic full(unterminated, "Prompt");
    EXPECT_EQ(full.InitialText(), std::string(64, 'q'));
    EXPECT_STREQ(full.Prompt(), "Prompt");
}

TEST(ValueInputLogic, MinusBoxNegatesAndValuesAreHeldToTheIntRange) {
    struct Case {
        const char* text;
        bool minus;
        int expected;
    } cases[] = {
        {"12", true, -12},
        {"12", false, 12},
        {"", false, 0},
        {"-5", false, -5},
        {"99999999999", false, INT_MAX},
        {"99999999999", true, INT_MIN},
        {"-5", true, 0},
    };
    // The value starts at 77 so that a result not written shows up. With the minus box 99999999999
    // becomes INT_MIN, while a minus in the text as well does not cancel the box but gives 0.
    for (const Case& c : cases) {
        int value = 77;
        CValueInputLogic logic(&value, nullptr);
        EXPECT_EQ(logic.OnOK(c.text, c.minus), IDOK);
        EXPECT_EQ(value, c.expected) << c.text << (c.minus ? " with -" : "");
    }
    int negative = -2147483647 - 1;
    EXPECT_EQ(CValueInputLogic(&negative, nullptr).InitialText(), "-2147483648");
}

// ---- Unsupported Data browser ----

class UnDataTest : public ::testing::Test {
protected:
    // Only the counts matter here: size divided by records gives the bytes per record, from which
    // the type text is made.
    void Add(const char* name, DWORD id, DWORD records, DWORD size) {
        std::vector<BYTE> bytes(size, 0);
        set.CreateRec(name, id, records, bytes.data(), size);
    }
    tUnDataSet set;
};

TEST_F(UnDataTest, TheTypeFilterMapsEntriesToTheirRecords) {
    Add("five", 5, 1, 4);
    Add("two a", 2, 3, 12);
    Add("two b", 2, 10, 20);
    // The filter leaves out record 0, so entry 0 is record 1 and entry 1 is record 2; results are
    // record numbers, not entry numbers. 12 bytes in 3 records make 4 each, hence dword, and 20 in
    // 10 make 2, hence word.
    CUnsupportedDataLogic browser(&set, 2, 1);
    browser.FillList();
    EXPECT_EQ(browser.Entries(), (std::vector<std::string>{"two a", "two b"}));
    EXPECT_EQ(browser.GetSelectedRecord(), 1);
    tUnDataDetails d = browser.Details();
    EXPECT_TRUE(d.deleteEnabled);
    EXPECT_EQ(d.recordsType, "dword/float/struct");
    EXPECT_EQ(d.totalRecords, "3");
    EXPECT_EQ(d.dataType, UnDataTypeName(2));

    browser.Select(1);
    EXPECT_EQ(browser.GetSelectedRecord(), 2);
    EXPECT_EQ(browser.Details().recordsType, "word/struct");
    EXPECT_EQ(browser.OnOK(), 2);

    // Deleting takes the selected record out of the set, and the selection moves to the entry that
    // is left. Once no entry of type 2 remains, the details are blank and OK gives -1, though the
    // record of type 5 is still there.
    browser.OnDelete();
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_STREQ(set.GetRec(1)->name, "two a");
    EXPECT_EQ(browser.Entries(), (std::vector<std::string>{"two a"}));
    EXPECT_EQ(browser.OnOK(), 1);
    browser.OnDelete();
    EXPECT_TRUE(browser.Entries().empty());
    d = browser.Details();
    EXPECT_FALSE(d.deleteEnabled);
    EXPECT_EQ(d.dataType, "");
    EXPECT_EQ(d.totalRecords, "");
    EXPECT_EQ(browser.OnOK(), -1);
    EXPECT_EQ(set.GetCount(), 1);
}

TEST_F(UnDataTest, AllTypesEmptySetsAndTheRecordsTypeTexts) {
    CUnsupportedDataLogic empty(&set, UNDATA_ALL_TYPES, 1);
    empty.FillList();
    EXPECT_EQ(empty.GetSelectedRecord(), -1);
    EXPECT_FALSE(empty.Details().deleteEnabled);
    EXPECT_EQ(empty.OnOK(), -1);

    // With 0 records there is no record size to work out, so the type text stays empty.
    Add("a", 9, 0, 7);
    Add("b", 1, 7, 7);
    CUnsupportedDataLogic all(&set, UNDATA_ALL_TYPES, 0);
    all.FillList();
    EXPECT_EQ(all.Entries().size(), 2u);
    EXPECT_EQ(all.Details().recordsType, "");
    EXPECT_EQ(all.Details().totalRecords, "0");
    EXPECT_EQ(all.Details().dataType, "Unknown type");
    EXPECT_EQ(all.OnOK(), -1);  // not in browse mode

    // The size comes first. 7 by 2 gives 3 in whole numbers, which no plain type matches, while 9
    // by 2 gives 4 and counts as dword although a byte is left over.
    EXPECT_STREQ(UnDataRecordsType(7, 7), "BYTE/char");
    EXPECT_STREQ(UnDataRecordsType(7, 2), "mixed: struct");
    EXPECT_STREQ(UnDataRecordsType(9, 2), "dword/float/struct");
}

TEST(BoundedText, CutsAtCharacterBoundaries) {
    EXPECT_EQ(CutToBytes("abc", 5), "abc");
    // The last character takes three bytes, so the text needs 5; with 4 it is dropped whole
    // instead of being split.
    EXPECT_EQ(CutToBytes("ab\xE2\x82\xAC", 4), "ab");
    EXPECT_EQ(CutToBytes("ab\xE2\x82\xAC", 5), "ab\xE2\x82\xAC");
    // One byte holds just the terminator, so nothing of the text is copied; a null target also
    // gives 0.
    char one[1] = {'x'};
    EXPECT_EQ(CopyBoundedText(one, 1, "abc"), 0u);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(CopyBoundedText(nullptr, 8, "abc"), 0u);
}

}  // namespace
