// Numeric input bars: the model's rules, the widget showing them, the
// request helpers and the push button's direct click on the scene.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <climits>
#include <vector>

#include "core/scene/scene.h"
#include "dravel/state.h"
#include "qt_app.h"
#include "support/view_driver.h"
#include "ui/numericbar/bar_click.h"
#include "ui/numericbar/numeric_bar.h"
#include "ui/numericbar/numeric_bar_requests.h"

using qlm::CNumericBarModel;

namespace {

TEST(NumericBarModel, NewBarIsDisabledWithNAAndZero) {
    CNumericBarModel bar;
    EXPECT_EQ(bar.LabelText(), " <N/A>");
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.ValueText(), "0");
    EXPECT_FALSE(bar.Enabled());
    EXPECT_TRUE(bar.LabelShown());
    EXPECT_FALSE(bar.ButtonShown());
}

// The label given while the bar is disabled is held back: LabelText shows " <N/A>" until SetValue
// enables the bar, and again after Enable(0). Disabling changes only what is shown, so the value 8
// survives it.
TEST(NumericBarModel, SetValueEnablesAndDisablingKeepsTheValue) {
    CNumericBarModel bar;
    bar.SetLabel(" Points");
    bar.SetValue(8);
    EXPECT_TRUE(bar.Enabled());
    EXPECT_EQ(bar.LabelText(), " Points");
    bar.Enable(0);
    EXPECT_FALSE(bar.Enabled());
    EXPECT_EQ(bar.LabelText(), " <N/A>");
    EXPECT_EQ(bar.Value(), 8);
    EXPECT_EQ(bar.ValueText(), "8");
}

TEST(NumericBarModel, ValuesOutsideTheArrowRangeAreKeptAndArrowsStopAtTheRange) {
    CNumericBarModel bar;
    // SetValue does not clamp; only the spin position is held to the arrow range. A step counts
    // from that clamped position, so one step down from 500 gives 99, not 499.
    bar.SetValue(500);
    EXPECT_EQ(bar.Value(), 500);
    EXPECT_EQ(bar.ValueText(), "500");
    EXPECT_EQ(bar.SpinPosition(), 100);
    bar.StepSpin(-1);
    EXPECT_EQ(bar.Value(), 99);

    bar.SetValue(0);
    // From 0 the first 100 steps reach -100 and the last five must leave it there.
    for (int i = 1; i <= 105; ++i) {
        bar.StepSpin(-1);
        ASSERT_EQ(bar.Value(), i <= 100 ? -i : -100) << i;
    }
}

TEST(NumericBarModel, ButtonRunsItsActionOnlyWhileEnabled) {
    CNumericBarModel bar;
    int runs = 0;
    bar.buttonAction = [&] { ++runs; };
    bar.PressButton();
    EXPECT_EQ(runs, 0);
    // A negative value enables the bar like any other; the sign has no bearing on whether the
    // action runs.
    bar.SetValue(-1);
    bar.PressButton();
    EXPECT_EQ(runs, 1);
}

TEST(NumericBarRequests, BarNumbersAndIndices) {
    // Bar numbers count from 1 and their sign is dropped, so -2 means index 1 and 3 means index 2.
    // Null, 0 and numbers past the count of 3 fall back to index 0. INT_MIN is included because
    // its magnitude does not fit in an int.
    const int minusTwo = -2, zero = 0, three = 3, four = 4, most = INT_MIN, one = 1, bad = 7, neg = -1;
    EXPECT_EQ(NumericBarIndexFromNumber(nullptr, 3), 0);
    EXPECT_EQ(NumericBarIndexFromNumber(&zero, 3), 0);
    EXPECT_EQ(NumericBarIndexFromNumber(&minusTwo, 3), 1);
    EXPECT_EQ(NumericBarIndexFromNumber(&three, 3), 2);
    EXPECT_EQ(NumericBarIndexFromNumber(&four, 3), 0);
    EXPECT_EQ(NumericBarIndexFromNumber(&most, 3), 0);
    EXPECT_EQ(NumericBarIndexFromIndex(nullptr, 3), 0);
    // Indices already count from 0, so 1 stays 1. Unlike a bar number, a negative index is not
    // turned positive: -1 falls back to 0.
    EXPECT_EQ(NumericBarIndexFromIndex(&one, 3), 1);
    EXPECT_EQ(NumericBarIndexFromIndex(&bad, 3), 0);
    EXPECT_EQ(NumericBarIndexFromIndex(&neg, 3), 0);
}

TEST(NumericBarRequests, SetBarPutsNegativeValuesOnTheButtonAndNullDisables) {
    CNumericBarModel a, b, c;
    std::vector<CNumericBarModel*> bars{&a, &b, &c};
    const int minusFive = -5, five = 5, second = -2, index1 = 1;

    // The bar number -2 picks bars[1]. The value's sign picks the control that carries the text:
    // -5 puts it on the button, while the 5 further down puts it on the label. The stored value
    // keeps its sign.
    SetBarRequest(bars, "Bend Help", &minusFive, &second);
    EXPECT_EQ(b.Value(), -5);
    EXPECT_EQ(b.ValueText(), "-5");
    EXPECT_TRUE(b.ButtonShown());
    EXPECT_EQ(b.ButtonText(), "Bend Help");
    EXPECT_TRUE(b.Enabled());
    // Setting takes a bar number but reading takes an index, so the same bar is -2 there and 1
    // here.
    EXPECT_EQ(GetBarValueRequest(bars, &index1), -5);

    SetBarRequest(bars, " Points", &five, nullptr);
    EXPECT_TRUE(a.LabelShown());
    EXPECT_EQ(a.LabelText(), " Points");
    EXPECT_EQ(GetBarValueRequest(bars, nullptr), 5);

    // With a null value the text is not used and the bar is only disabled, so a later read still
    // finds 5.
    SetBarRequest(bars, "ignored", nullptr, nullptr);
    EXPECT_FALSE(a.Enabled());
    EXPECT_EQ(a.LabelText(), " <N/A>");
    EXPECT_EQ(a.Value(), 5);
    EXPECT_EQ(GetBarValueRequest({}, nullptr), 0);
}

TEST(NumericBarWidget, ShowsTheModelInItsControls) {
    uitest::EnsureApp();
    CNumericBar bar(nullptr, 2);
    EXPECT_EQ(bar.windowTitle(), "Numeric Bar #2");
    // These checks are fatal because the lines below dereference the same controls.
    ASSERT_EQ(bar.Control(IDC_BAR_VALUE), bar.ValueDisplay());
    ASSERT_EQ(bar.Control(IDC_BAR_SPIN), bar.Spin());
    ASSERT_EQ(bar.Control(IDC_BAR_LABEL), bar.Label());
    ASSERT_EQ(bar.Control(IDC_BAR_BUTTON), bar.Button());
    EXPECT_EQ(bar.Label()->text(), " <N/A>");
    EXPECT_EQ(bar.ValueDisplay()->text(), "0");
    EXPECT_FALSE(bar.Spin()->isEnabled());
    EXPECT_FALSE(bar.Button()->isEnabled());

    const int minusSeven = -7;
    // The request touches only the model; the controls have to follow without a refresh from the
    // caller.
    ApplySetBarRequest(bar.Model(), "Confirm", &minusSeven);
    EXPECT_EQ(bar.ValueDisplay()->text(), "-7");
    EXPECT_EQ(bar.Button()->text(), "Confirm");
    // isHidden is asked instead of isVisible because the bar itself is never shown, which would
    // make every child report as not visible.
    EXPECT_FALSE(bar.Button()->isHidden());
    EXPECT_TRUE(bar.Label()->isHidden());
    EXPECT_TRUE(bar.Spin()->isEnabled());

    bar.Spin()->DownButton()->click();
    EXPECT_EQ(bar.Value(), -8);
    EXPECT_EQ(bar.ValueDisplay()->text(), "-8");

    int clicks = 0;
    bar.Model().buttonAction = [&] { ++clicks; };
    bar.Button()->click();
    EXPECT_EQ(clicks, 1);

    bar.Enable(0);
    // The bar is still in its button form, so the disabled text appears on the button, not on the
    // label.
    EXPECT_EQ(bar.Button()->text(), " <N/A>");
    EXPECT_EQ(bar.ValueDisplay()->text(), "-8");
    EXPECT_FALSE(bar.ValueDisplay()->isEnabled());
}

// The tool's view of the confirming click.
struct ClickRecord {
    std::vector<char> events;
    // The starting values differ from those the test expects, so a handler that never ran cannot
    // pass for one that did.
    POINT mouse{-1, -1};
    tPOINT cursor{0, 0, 0};
    int keyFlags = -1;
};
// The handlers receive nothing but the tool's parameters, so they leave their findings here; the
// test clears it before the first press.
ClickRecord gClick;

DWORD RecordDown(tProcParams* p) {
    gClick.events.push_back('d');
    // The pointed-to values are copied, since the click's parameters are null again once it is
    // over.
    gClick.mouse = *p->mousePoint;
    gClick.cursor = *p->cursorPoint;
    gClick.keyFlags = *p->keyFlags;
    return 0;
}
DWORD RecordUp(tProcParams*) {
    gClick.events.push_back('u');
    return 0;
}

TEST(NumericBarClick, ButtonClicksTheToolAtTheLastPointerPositionNotTheCorner) {
    qltest::SceneStateGuard guard;
    CScene scene;
    scene.SetBusy(0);
    qlmProcsSet tool{};
    tool.ownerId = 5;
    tool.onLButtonDown = RecordDown;
    tool.onLButtonUp = RecordUp;
    scene.Tools().SetOwnerCount(OWNER_SLOTS);
    scene.Tools().ActivateProc(&tool);
    scene.cursorPoint = tPOINT{1.5f, 2.5f, 3.5f};
    gClick = {};

    qlmViewDescriptor view = qltest::FrontView();
    bool editingViewActive = false;
    CNumericBarModel bar;
    std::vector<DWORD> results;
    // The first callable fills in the view and pointer position and tells whether a click may go
    // ahead; returning false stops it before the tool is called. The second receives what the down
    // and up handlers returned.
    bar.buttonAction = MakeSceneClickAction(
        scene,
        [&](tBarClickTarget& t) {
            t.view = &view;
            t.mouse = POINT{120, 80};
            return editingViewActive;
        },
        [&](DWORD down, DWORD up) {
            results = {down, up};
        });
    // The bar must be enabled first, or the model would drop the press and the next check would
    // not reach the callable.
    bar.SetValue(1);

    bar.PressButton();  // no editing view active: nothing happens
    EXPECT_TRUE(gClick.events.empty());

    editingViewActive = true;
    bar.PressButton();
    EXPECT_EQ(gClick.events, (std::vector<char>{'d', 'u'}));
    // The pixel comes from the target filled in above, while the 3D point is the one the scene
    // held before the press.
    EXPECT_EQ(gClick.mouse.x, 120);
    EXPECT_EQ(gClick.mouse.y, 80);
    EXPECT_EQ(gClick.keyFlags, 0);
    EXPECT_FLOAT_EQ(gClick.cursor.x, 1.5f);
    EXPECT_FLOAT_EQ(gClick.cursor.y, 2.5f);
    EXPECT_FLOAT_EQ(gClick.cursor.z, 3.5f);
    EXPECT_EQ(results.size(), 2u);
    // The click's point and flags word are gone with it.
    EXPECT_EQ(CurrentState.params.mousePoint, nullptr);
    EXPECT_EQ(CurrentState.params.keyFlags, nullptr);
}

}  // namespace
