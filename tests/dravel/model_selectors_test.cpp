// Selector rules of the element states.
#include <gtest/gtest.h>

#include "dravel/elements.h"
#include "dravel/objectset.h"

namespace {

// One switch per state, in the order marked, selected, disabled, hidden. The switch forms under
// test take their arguments in the same order, so a table row such as {0, 1, 0, 0} reads like a
// call that switches on selected.
struct Sel {
    int m, s, d, h;
};

// Turns the four switches into flag bits through tSelector, so starting flags and expected flags
// are built the same way.
DWORD Bits(Sel x) { return tSelector{x.m, x.s, x.d, x.h}.Bits(); }

// A row qualifies when start holds at least one state of has and none of hasNot. A change then
// toggles the states in e, while a set replaces the four states with e. From {1, 1, 0, 0} with e =
// {0, 1, 0, 0}, the change gives {1, 0, 0, 0} and the set gives {0, 1, 0, 0}.
struct SelectorCase {
    const char* what;
    Sel start;
    Sel has, hasNot, e;
    bool qualifies;
    Sel afterChange;  // states after ToHasFlagChangeFlag
    Sel afterSet;     // states after ToHasFlagSetFlag
};

// Rows that do not qualify repeat start in both result columns, because the flags must stay
// untouched. With an empty e, a change leaves the states as they were and a set clears them.
const SelectorCase kCases[] = {
    {"marked, tool pair (1,0)",
     {1, 0, 0, 0},
     {1, 0, 0, 0},
     {0, 0, 0, 0},
     {0, 1, 0, 0},
     true,
     {1, 1, 0, 0},
     {0, 1, 0, 0}},
    {"unmarked does not qualify",
     {0, 1, 0, 0},
     {1, 0, 0, 0},
     {0, 0, 0, 0},
     {0, 1, 0, 0},
     false,
     {0, 1, 0, 0},
     {0, 1, 0, 0}},
    {"any state of has", {0, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, true, {0, 1, 0, 0}, {0, 0, 0, 0}},
    {"has-not excludes", {0, 1, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 1}, {1, 0, 0, 0}, false, {0, 1, 0, 1}, {0, 1, 0, 1}},
    {"selected turned into marked",
     {0, 1, 0, 0},
     {0, 1, 0, 0},
     {0, 0, 1, 1},
     {1, 0, 0, 0},
     true,
     {1, 1, 0, 0},
     {1, 0, 0, 0}},
    {"change toggles off", {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}, true, {1, 0, 0, 0}, {0, 1, 0, 0}},
    {"empty has group: nothing qualifies",
     {1, 1, 1, 1},
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     {1, 1, 1, 1},
     false,
     {1, 1, 1, 1},
     {1, 1, 1, 1}},
    {"disabled and hidden are states too",
     {0, 0, 1, 1},
     {0, 0, 1, 0},
     {0, 0, 0, 0},
     {0, 0, 1, 1},
     true,
     {0, 0, 0, 0},
     {0, 0, 1, 1}},
    {"set clears all four", {1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, true, {1, 1, 0, 0}, {0, 0, 0, 0}},
};

TEST(Selectors, ChangeAndSetFollowTheTable) {
    for (const SelectorCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const DWORD misc = AF_MISC2 | AF_PRESET_EDITABLE;  // other bits must survive
        tAbstract a;
        a.flags = Bits(c.start) | misc;
        int r = a.ToHasFlagChangeFlag(c.has.m, c.has.s, c.has.d, c.has.h, c.hasNot.m, c.hasNot.s, c.hasNot.d,
                                      c.hasNot.h, c.e.m, c.e.s, c.e.d, c.e.h);
        EXPECT_EQ(r, c.qualifies ? 1 : 0);
        EXPECT_EQ(a.flags, Bits(c.afterChange) | misc);

        // A second element is needed because the change form has already altered the flags of the
        // first.
        tAbstract b;
        b.flags = Bits(c.start) | misc;
        r = b.ToHasFlagSetFlag(c.has.m, c.has.s, c.has.d, c.has.h, c.hasNot.m, c.hasNot.s, c.hasNot.d, c.hasNot.h,
                               c.e.m, c.e.s, c.e.d, c.e.h);
        EXPECT_EQ(r, c.qualifies ? 1 : 0);
        EXPECT_EQ(b.flags, Bits(c.afterSet) | misc);
    }
}

TEST(Selectors, TableFormsCountQualifyingElements) {
    tFaceTable faces;
    faces.Init(4, 0);
    // Face 0 is marked, face 1 selected, face 2 marked and hidden, and face 3 carries no state.
    faces.items[0].Mark();
    faces.items[1].Select();
    faces.items[2].Mark();
    faces.items[2].Hide();
    // Single selection rule: marked, not hidden -> toggle selected.
    EXPECT_EQ(faces.ToHasFlagChangeFlag(1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0), 1);
    EXPECT_TRUE(faces.items[0].Selected());
    EXPECT_FALSE(faces.items[2].Selected());
    // Every marked or selected face loses all four states.
    EXPECT_EQ(faces.ToHasFlagSetFlag(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 3);
    // Faces 0, 1 and 2 were cleared by the call. Face 3 did not qualify but had nothing to clear,
    // so the check holds for it too.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(faces.items[i].flags & EF_STATES, 0u) << i;

    tObjectSet set;
    tObject o("a");
    o.Select();
    set.AddObject(&o);
    // The set must hold its own copy: disabling o here may not reach the object added above, or
    // the count of 1 below would drop to 0.
    o.Disable();
    set.AddObject(&o);
    // Asks for selected but neither disabled nor hidden, and sets marked. Object 0 qualifies and
    // swaps selected for marked; object 1 is disabled as well, so it keeps its selection.
    EXPECT_EQ(set.ToHasFlagSetFlag(0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0), 1);
    EXPECT_TRUE(set.objects[0].Marked());
    EXPECT_FALSE(set.objects[0].Selected());
    EXPECT_TRUE(set.objects[1].Selected());
}

// Builds the selector argument from a table row, as Bits builds the flag word.
tSelector S(Sel x) { return {x.m, x.s, x.d, x.h}; }

// The forms taking selectors do what the forms taking the switches one by
// one do, on an element, a table and the object set.
TEST(Selectors, SelectorFormsMatchTheSwitchForms) {
    for (const SelectorCase& c : kCases) {
        SCOPED_TRACE(c.what);
        tAbstract a;
        a.flags = Bits(c.start) | AF_MISC3;
        // This query must leave the flags alone, since the change on the next line starts from
        // them.
        EXPECT_EQ(a.HasFlags(S(c.has), S(c.hasNot)), c.qualifies ? 1 : 0);
        EXPECT_EQ(a.ToHasFlagChangeFlag(S(c.has), S(c.hasNot), S(c.e)), c.qualifies ? 1 : 0);
        EXPECT_EQ(a.flags, Bits(c.afterChange) | AF_MISC3);
        // The flags are put back to the start state, so the set form is judged separately from the
        // change before it.
        a.flags = Bits(c.start) | AF_MISC3;
        EXPECT_EQ(a.ToHasFlagSetFlag(S(c.has), S(c.hasNot), S(c.e)), c.qualifies ? 1 : 0);
        EXPECT_EQ(a.flags, Bits(c.afterSet) | AF_MISC3);

        tFaceTable faces;
        faces.Init(3, 0);
        // Just the middle face gets the start states. The other two have none and cannot match any
        // has group, so the table's total equals the result for one element.
        faces.items[1].flags = Bits(c.start);
        EXPECT_EQ(faces.ToHasFlagChangeFlag(S(c.has), S(c.hasNot), S(c.e)), c.qualifies ? 1 : 0);
        EXPECT_EQ(faces.items[1].flags, Bits(c.afterChange));
        // Both forms count the faces as the change left them, so this compares the forms with each
        // other and not with the table.
        EXPECT_EQ(faces.CountHasFlag(S(c.has)), faces.CountHasFlag(c.has.m, c.has.s, c.has.d, c.has.h));

        tObjectSet set;
        tObject o("a");
        o.flags = Bits(c.start);
        set.AddObject(&o);
        EXPECT_EQ(set.ToHasFlagSetFlag(S(c.has), S(c.hasNot), S(c.e)), c.qualifies ? 1 : 0);
        EXPECT_EQ(set.objects[0].flags, Bits(c.afterSet));
    }

    // Removal and reorientation by a selector: the marked or hidden ones.
    const tSelector markedOrHidden{.marked = 1, .hidden = 1};
    tVertexTable v;
    v.Init(4, 0);
    v.items[0].Mark();
    v.items[2].Hide();
    v.items[3].Select();
    tFaceTable f;
    // Vertices 0 and 2 are to go, so 1 becomes 0 and 3 becomes 1. Five corners refer to 1 or 3 and
    // move; the corner on vertex 0 has no removed vertex before it and is not counted.
    f.AddFace(0, 1, 3);
    f.AddFace(1, 3, 3);
    f.items[0].Mark();
    EXPECT_EQ(f.SlideIndexes(v, markedOrHidden), 5);
    EXPECT_EQ(f.items[0].vertexIndex[2], 1);
    // Deletion has to follow SlideIndexes, which reads the states of the very vertices that
    // disappear here.
    EXPECT_EQ(v.DeleteVertices(markedOrHidden), 2);
    EXPECT_EQ(v.count, 2);
    // The former vertex 3 now stands at index 1 and has kept its selection.
    EXPECT_TRUE(v.items[1].Selected());
    // Face 0 is the one marked face, so it alone is reoriented and then deleted.
    EXPECT_EQ(f.ReorientFaces(markedOrHidden), 1);
    EXPECT_EQ(f.DeleteFaces(markedOrHidden), 1);
    EXPECT_EQ(f.count, 1);
    v.ToAllSetFlag(tSelector{.disabled = 1});
    EXPECT_EQ(v.items[0].flags & EF_STATES, EF_DISABLED);
    // Vertices are disabled at this point. Toggling both states switches disabled off and hidden
    // on, which leaves hidden alone.
    v.ToAllChangeFlag(tSelector{.disabled = 1, .hidden = 1});
    EXPECT_EQ(v.items[1].flags & EF_STATES, EF_HIDDEN);
}

// There is no has group here, so both vertices are toggled: the selected one loses the state, and
// the marked one gains it without losing its mark.
TEST(Selectors, ToAllChangeFlagTogglesOnlySwitchedStates) {
    tVertexTable v;
    v.Init(2, 0);
    v.items[0].Select();
    v.items[1].Mark();
    v.ToAllChangeFlag(0, 1, 0, 0);
    EXPECT_FALSE(v.items[0].Selected());
    EXPECT_TRUE(v.items[1].Selected());
    EXPECT_TRUE(v.items[1].Marked());
}

}  // namespace
