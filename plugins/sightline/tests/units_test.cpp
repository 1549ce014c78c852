// The unit table: registration rules, the profile round trip (factors kept
// exactly), the Units page's buttons, the request map and requests through
// the built plug-in, and the status bar in the chosen unit.
#include <clocale>
#include <cmath>
#include <cstring>

#include "dravel/global.h"
#include "platform/profile.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "sightline/logic/units.h"
#include "sightline/logic/units_page.h"
#include "sightline_fixture.h"
#include "support/temp_folders.h"

namespace {

using namespace sightline;

// Saves the display unit on construction and restores it on destruction. Global outlives each
// test, so a test that changes the unit without this guard would pass its choice on to the next.
struct GlobalUnitGuard {
    float factor = Global.unitFactor;
    char name[UNIT_NAME_SIZE];
    GlobalUnitGuard() { std::memcpy(name, Global.unitName, sizeof name); }
    ~GlobalUnitGuard() {
        Global.unitFactor = factor;
        std::memcpy(Global.unitName, name, sizeof name);
    }
};

MeasurementUnit Unit(const char* full, const char* shortName, double factor, DWORD flags) {
    MeasurementUnit u;
    u.fullName = full;
    u.shortName = shortName;
    u.factor = factor;
    u.flags = flags;
    return u;
}

TEST(UnitTable, RegistrationKeepsPersistentUnitsAndRefusesBadFactors) {
    // Register answers with the unit's index, or -1 when it refuses. Units are matched by full
    // name, and a match returns the old entry only if that entry is persistent; otherwise a second
    // entry of the same name is added.
    UnitTable t;
    EXPECT_EQ(t.Register("meters", "NFS4 meters", 1.06, 0), 0);
    // A unit that is not persistent does not block a second registration.
    EXPECT_EQ(t.Register("m", "NFS4 meters", 2.0, 0), 1);
    // Once entry 0 is persistent, the same full name yields index 0, and the short name and factor
    // offered with it are ignored.
    t.At(0)->flags = UF_PERSISTENT;
    EXPECT_EQ(t.Register("other", "NFS4 meters", 3.0, UF_DEFAULT), 0);
    EXPECT_EQ(t.At(0)->shortName, "meters");
    EXPECT_EQ(t.At(0)->factor, 1.06);
    // NaN needs its own case because every ordered comparison with it is false, so a plain test
    // for "0 or below" would let it through.
    for (double bad : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(t.Register("x", "bad", bad, 0), -1);
    }
    EXPECT_EQ(t.Count(), 2);
    // With two units the valid indexes are 0 and 1, so -1 and 2 lie just outside on either side.
    EXPECT_FALSE(t.Remove(-1));
    EXPECT_FALSE(t.Remove(2));
    EXPECT_EQ(t.Count(), 2);
    // Removal closes the gap: the unit at index 1 moves down to 0.
    EXPECT_TRUE(t.Remove(0));
    EXPECT_EQ(t.At(0)->shortName, "m");
}

// A coefficient as typed: spaces and tabs before it, then a number above 0
// with a point or, as a German desktop's user types it, a comma.
TEST(UnitsPage, CoefficientsAsTyped) {
    struct tCase {
        const char* text;
        bool ok;
        double factor;
    };
    const tCase cases[] = {
        {"2.5", true, 2.5}, {" \t 0.25", true, 0.25}, {"\t1e3", true, 1000.0}, {"3,5", true, 3.5}, {"", false, 0},
        {" \t ", false, 0}, {"x1", false, 0},         {"0", false, 0},         {"-1", false, 0},   {"inf", false, 0},
    };
    for (const tCase& c : cases) {
        // No accepted text gives -7, so finding it afterwards proves that a refused text leaves
        // the caller's value alone.
        double factor = -7;
        EXPECT_EQ(ParseFactor(c.text, factor), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(factor, c.ok ? c.factor : -7) << '"' << c.text << '"';
    }
}

// The program runs in the desktop's locale: on a German desktop a
// coordinate in the display unit still shows as the status bar's own
// numbers do, with a point.
TEST(UnitsDisplay, ACoordinateShowsInTheCLocalesFormOnAGermanDesktop) {
    GlobalUnitGuard guard;
    // Copied into a string because a later setlocale call may overwrite the text it returned.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A null result leaves the locale unchanged, so the skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    // Coordinates are divided by the factor: 1.0 / 0.25 gives 4.0000, and -0.00125 / 0.25 gives
    // -0.0050.
    Global.unitFactor = 0.25f;
    const std::string x = DisplayedCoordinate("X: ", 1.0f);
    const std::string y = DisplayedCoordinate("Y: ", -0.00125f);
    // The locale belongs to the whole process, so it goes back before the checks and the strings
    // are compared afterwards.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(x, "X: 4.0000");
    EXPECT_EQ(y, "Y: -0.0050");
}

TEST(UnitProfile, FirstStartHasOnlyTheBuiltInUnitNeitherSavedNorCurrent) {
    GlobalUnitGuard keep;
    qltest::TempProfile home;
    Global.unitFactor = 1.0f;
    SetUnitName("");
    UnitTable t;
    LoadUnits(t, home.profile());
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.At(0)->fullName, "Generic Quillon unit");
    EXPECT_EQ(t.At(0)->shortName, "unit");
    EXPECT_EQ(t.At(0)->factor, 1.0);
    EXPECT_EQ(t.At(0)->flags, 0u);
    // Loading the built-in unit does not make it the display unit, so the empty name set above
    // stays.
    EXPECT_STREQ(Global.unitName, "");
    EXPECT_EQ(SaveUnits(t, home.profile()), 0);
    // The default of -1 tells a stored 0 from a missing entry: the save must write the count even
    // when no unit is persistent.
    EXPECT_EQ(home.profile().GetProfileInt(kUnitsSection, "Total Units", -1), 0);
}

TEST(UnitProfile, PersistentUnitsComeBackInOrderWithTheirExactFactors) {
    GlobalUnitGuard keep;
    qltest::TempProfile home;
    UnitTable t;
    // "A" is not persistent and is left out of the save, so the stored numbering closes up: "B"
    // becomes Unit0 and "C" becomes Unit1.
    t.Append(Unit("A", "a", 2.0, 0));
    t.Append(Unit("B", "meters", 1.06, UF_PERSISTENT | UF_DEFAULT));
    t.Append(Unit("C", "c", 0.3048, UF_PERSISTENT));
    EXPECT_EQ(SaveUnits(t, home.profile()), 2);
    EXPECT_EQ(home.profile().GetProfileString("Plugins settings\\sightline\\Unit0", "FullName"), "B");
    // The coefficient is stored as a whole number of 0.0001 parts, so 1.06 becomes 10600.
    EXPECT_EQ(home.profile().GetProfileInt("Plugins settings\\sightline\\Unit0", "coefficient", 0), 10600);
    EXPECT_EQ(home.profile().GetProfileString("Plugins settings\\sightline\\Unit1", "FullName"), "C");
    EXPECT_EQ(home.profile().GetProfileInt(kUnitsSection, "Total Units", 0), 2);

    UnitTable back;
    // Set away from 1.06 so that the value checked below can only come from the load.
    Global.unitFactor = 1.0f;
    LoadUnits(back, home.profile());
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.At(0)->fullName, "B");
    EXPECT_EQ(FormatFactor(back.At(0)->factor), "1.0600");
    // The tolerance is tight enough to catch a detour through float, which would move 1.06 by more
    // than 1e-8.
    EXPECT_NEAR(back.At(0)->factor, 1.06, 1e-12);
    EXPECT_NEAR(back.At(1)->factor, 0.3048, 1e-12);
    EXPECT_EQ(back.At(0)->flags, UF_PERSISTENT | UF_DEFAULT);
    // The saved default unit is the display unit again.
    EXPECT_FLOAT_EQ(Global.unitFactor, 1.06f);
    EXPECT_STREQ(Global.unitName, "meters");

    // A filter's registration does not replace the stored unit.
    EXPECT_EQ(back.Register("m", "B", 9.0, 0), 0);
    EXPECT_NEAR(back.At(0)->factor, 1.06, 1e-12);
}

TEST(UnitProfile, MissingAndBadStoredValues) {
    GlobalUnitGuard keep;
    qltest::TempProfile home;
    platform::Profile& p = home.profile();
    // The count makes the loader look at Unit0 to Unit2. Each entry has a different flaw: an
    // overlong name with no coefficient, a zero and a negative.
    p.WriteProfileInt(kUnitsSection, "Total Units", 3);
    p.WriteProfileString("Plugins settings\\sightline\\Unit0", "FullName", std::string(300, 'n').c_str());
    p.WriteProfileString("Plugins settings\\sightline\\Unit1", "FullName", "zero");
    p.WriteProfileInt("Plugins settings\\sightline\\Unit1", "coefficient", 0);
    p.WriteProfileString("Plugins settings\\sightline\\Unit2", "FullName", "negative");
    p.WriteProfileInt("Plugins settings\\sightline\\Unit2", "coefficient", -5);
    UnitTable t;
    LoadUnits(t, p);
    // The unit without a coefficient reads as 106535 x 0.0001, empty short
    // name, flags 0; those of factor 0 and below are refused.
    ASSERT_EQ(t.Count(), 1);
    // The 300 letters come back cut to kUnitNameMax; an overlong name does not cost the unit its
    // place.
    EXPECT_EQ(t.At(0)->fullName.size(), kUnitNameMax);
    EXPECT_NEAR(t.At(0)->factor, 10.6535, 1e-9);
    EXPECT_EQ(t.At(0)->flags, 0u);
    EXPECT_EQ(t.At(0)->shortName, "");
}

// Sets up the page's model without a window: Request stands in for the host and records the update
// flags, and the lambda collects the messages the user would see.
class UnitsPageTest : public ::testing::Test {
protected:
    UnitsPageTest() {
        Global.unitFactor = 1.0f;
        SetUnitName("");
        // The table order, Meters, Feet, Inches, differs from the sorted list order on purpose.
        // Tests use fixed indexes for the table and EntryOf for the list.
        table.Append(Unit("Meters", "m", 1.0, 0));
        table.Append(Unit("Feet", "ft", 0.3048, UF_PERSISTENT));
        table.Append(Unit("Inches", "in", 0.0254, UF_DEFAULT));
    }
    static uintptr_t Request(DWORD code, uintptr_t, uintptr_t, uintptr_t a4, uintptr_t) {
        // The flags arrive by address in a4, so a null there is skipped rather than read.
        if (code == SR_UPDATE && a4) updates.push_back(*reinterpret_cast<DWORD*>(a4));
        return 0;
    }
    // Looks the entry up by full name each time, since its place in the list and its text can
    // change after an edit. Returns -1 if there is none; callers that index with the result must
    // name a unit that exists.
    int EntryOf(const char* full) const {
        for (size_t i = 0; i < model.Entries().size(); ++i)
            if (model.Entries()[i].unit->fullName == full) return int(i);
        return -1;
    }

    // Members are initialised before the constructor body runs, so the display unit is saved
    // before the body overwrites it.
    GlobalUnitGuard keep;
    UnitTable table;
    std::vector<std::string> shown;
    // Static because Request has no object to write to. It therefore keeps its content from one
    // test to the next, and a test must clear it before counting.
    inline static std::vector<DWORD> updates;
    // Declared last so that the table and the message list exist before the model is given access
    // to them, and outlive it.
    UnitsPageModel model{table, &UnitsPageTest::Request, [this](const char* t) { shown.push_back(t); }};
};

TEST_F(UnitsPageTest, ListIsSortedAndMarksTheCurrentUnit) {
    updates.clear();
    model.Open();
    ASSERT_EQ(model.Entries().size(), 3u);
    // "Meters" matches the display unit of Global (factor 1, name "" differs: no mark).
    EXPECT_EQ(model.Entries()[0].text, "Feet");
    EXPECT_EQ(model.Entries()[1].text, "Inches (Default)");
    EXPECT_EQ(model.Entries()[2].text, "Meters");
    // Open selects the first entry of the list, so the fields show Feet although Inches is the
    // default.
    EXPECT_EQ(model.Fields().coefficient, "0.3048");
    EXPECT_TRUE(model.Fields().persistent);

    model.Select(EntryOf("Feet"));
    // There is one default at a time: choosing Feet takes the flag from Inches, copies name and
    // factor to Global and asks for one redraw.
    ASSERT_TRUE(model.SetAsDefault());
    EXPECT_EQ(model.Entries()[size_t(EntryOf("Feet"))].text, "Feet (Default)");
    EXPECT_EQ(model.Entries()[size_t(EntryOf("Inches"))].text, "Inches");
    EXPECT_EQ(table.At(2)->flags & UF_DEFAULT, 0u);
    EXPECT_STREQ(Global.unitName, "ft");
    EXPECT_FLOAT_EQ(Global.unitFactor, 0.3048f);
    EXPECT_EQ(updates, std::vector<DWORD>{PR_REDRAW});
}

TEST_F(UnitsPageTest, AddUpdateAndRemoveCheckWhatTheyTake) {
    model.Open();
    UnitFields f{"NFS4 meters", "meters", "1.06", true};
    model.SetFields(f);
    ASSERT_TRUE(model.Add());
    // The new unit goes to the end of the table, index 3 after the three from the constructor, and
    // becomes the selection. Its coefficient then reads back in four decimals, "1.0600" for the
    // typed "1.06".
    const MeasurementUnit* added = table.At(3);
    EXPECT_EQ(added->factor, 1.06);
    EXPECT_EQ(added->flags, UF_PERSISTENT);
    EXPECT_EQ(model.Entries()[size_t(model.Selection())].unit, added);
    EXPECT_EQ(model.Fields().coefficient, "1.0600");

    // Each bad text is tried with both buttons, and each refusal shows one message: 4 x 2 = 8.
    // Neither button may touch the table.
    for (const char* bad : {"0", "-2", "abc", ""}) {
        SCOPED_TRACE(bad);
        model.SetFields({"Bad", "b", bad, false});
        EXPECT_FALSE(model.Add());
        EXPECT_FALSE(model.UpdateProperties());
    }
    EXPECT_EQ(table.Count(), 4);
    EXPECT_EQ(shown.size(), 8u);
    EXPECT_EQ(added->factor, 1.06);

    // Updating the current unit carries the new factor to the status bar.
    updates.clear();
    // Inches carries the default flag, so its new short name has to reach Global as well.
    model.Select(EntryOf("Inches"));
    model.SetFields({"Inches", "inch", "0.0254", false});
    ASSERT_TRUE(model.UpdateProperties());
    EXPECT_STREQ(Global.unitName, "inch");
    EXPECT_EQ(updates.size(), 1u);

    while (table.Count() > 1) ASSERT_TRUE(model.Remove());
    // Drops the eight messages from above, so the one counted next belongs to the refusal to
    // delete the last unit.
    shown.clear();
    EXPECT_FALSE(model.Remove());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], kCantDeleteLastUnit);
    EXPECT_EQ(table.Count(), 1);
}

// ---- through the built plug-in ----

TEST(SightlineRequests, MapWalksUnitsThenLightsAndEnds) {
    auto map = sltest::Export<tSystemRequestMapProc>(ql_export::SystemRequestMap);
    ASSERT_NE(map, nullptr);
    // The code is both input and output: 0 asks for the first handler, and each call moves it on
    // to the next entry until a null handler ends the walk.
    DWORD code = 0;
    std::vector<DWORD> codes;
    for (tSystemRequest h = map(&code); h; h = map(&code)) {
        codes.push_back(code);
        ASSERT_LT(codes.size(), 20u);
    }
    EXPECT_EQ(codes, (std::vector<DWORD>{0x8001, 0x8002, 0x8003, 0x8004, 0x8010, 0x8011, 0x8012, 0x8013, 0x8014, 0x8015,
                                         0x8016}));
}

// Adds the restore of the display unit, which the status bar test below changes through the page.
class SightlineUnits : public sltest::SightlineTest {
protected:
    GlobalUnitGuard keep;
};

TEST_F(SightlineUnits, FiltersRegisterTheirUnitAndTheStoredCopyWins) {
    // Created before the load because unload writes the units to this profile, where the test
    // reads them back.
    qltest::TempProfile home;
    auto load = sltest::Export<tProcedure>(ql_export::PluginSafeLoad);
    auto unload = sltest::Export<tProcedure>(ql_export::PluginUnload);
    ASSERT_TRUE(load && unload);
    // -1 means the request never came and -2 that it came without a delay, so a failure shows
    // which of the two happened.
    int delay = -1;
    host.Respond(SR_ADD_PERIODIC, [&](const qltest::RequestCall& c) {
        delay = c.a4 ? *reinterpret_cast<const int*>(c.a4) : -2;
        return uintptr_t(7);
    });
    load(&scene.Params());
    // The clock is registered with a start delay of 60 ticks, then every tick.
    ASSERT_EQ(host.Count(SR_ADD_PERIODIC), 1);
    EXPECT_EQ(delay, 60);
    EXPECT_NE(host.CallsTo(SR_ADD_PERIODIC)[0].a2, 0u);
    EXPECT_EQ(host.CallsTo(SR_ADD_PERIODIC)[0].a5, 0u);

    // Request arguments travel as integers: the names as text pointers, the factor and flags as
    // addresses, so those variables must live through the call.
    tSystemRequest reg = Handler(0x8001);
    const float factor = 1.06f;
    const int persistent = UF_PERSISTENT;
    const uintptr_t index =
        reg(0x8001, uintptr_t("meters"), uintptr_t("NFS4 meters"), uintptr_t(&factor), uintptr_t(&persistent));
    EXPECT_EQ(index, 1u);  // after the built-in unit
    const float zero = 0;
    // A refusal is the table's -1 converted to uintptr_t, so a caller has to compare with that
    // value and not with "below 0".
    EXPECT_EQ(reg(0x8001, uintptr_t("x"), uintptr_t("zero"), uintptr_t(&zero), 0), uintptr_t(-1));
    int minusOne = -1;
    EXPECT_EQ(Handler(0x8002)(0x8002, 0, 0, uintptr_t(&minusOne), 0), 0u);
    EXPECT_EQ(Handler(0x8003)(0x8003, 0, 0, 0, 0), 0u);

    int page = -1;
    // The handler passes the page number by address and returns the host's own answer, here IDOK.
    host.Respond(SR_SHOW_SETTINGS, [&](const qltest::RequestCall& c) {
        page = c.a4 ? *reinterpret_cast<const int*>(c.a4) : -2;
        return uintptr_t(IDOK);
    });
    EXPECT_EQ(Handler(0x8004)(0x8004, 0, 0, 0, 0), uintptr_t(IDOK));
    EXPECT_EQ(page, 0);

    unload(&scene.Params());
    platform::Profile& p = home.profile();
    // Only the persistent unit is saved; the built-in one is not counted.
    EXPECT_EQ(p.GetProfileInt(kUnitsSection, "Total Units", 0), 1);
    // 1.06f is slightly below 1.06 and gives about 10599.9994 parts, so the stored 10600 depends
    // on rounding; cutting the fraction off would give 10599.
    EXPECT_EQ(p.GetProfileInt("Plugins settings\\sightline\\Unit0", "coefficient", 0), 10600);

    // Next start: the stored unit comes back, and a filter's registration of it
    // keeps the stored factor.
    load(&scene.Params());
    const float other = 2.0f;
    // The index is now 0, not 1: with a stored unit present, the built-in one is no longer placed
    // before it.
    EXPECT_EQ(reg(0x8001, uintptr_t("meters"), uintptr_t("NFS4 meters"), uintptr_t(&other), 0), 0u);
    unload(&scene.Params());
    EXPECT_EQ(p.GetProfileInt("Plugins settings\\sightline\\Unit0", "coefficient", 0), 10600);
}

TEST_F(SightlineUnits, StatusBarShowsTheCursorInTheChosenUnit) {
    qltest::RecordingFrame frame;
    scene.SetFrame(&frame);
    UnitTable table;
    table.Append(Unit("Feet", "ft", 0.25, 0));
    // The model also works with neither a request function nor a message function.
    UnitsPageModel page(table, nullptr, nullptr);
    page.Open();
    ASSERT_TRUE(page.SetAsDefault());
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Hover(250, 100);  // the point (1.0, 0.5)
    view.Hover(260, 100);
    // In units of 0.25 the point (1.0, 0.5) reads 4.0000 and 2.0000.
    EXPECT_EQ(frame.panes[1], "X: 4.0000");
    EXPECT_EQ(frame.panes[2], "Y: 2.0000");
    EXPECT_STREQ(Global.unitName, "ft");
    // The frame is local to this test while the scene lives on into the fixture's destructor, so
    // it is detached before it goes out of scope.
    scene.SetFrame(nullptr);
}

}  // namespace
