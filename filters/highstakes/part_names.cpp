/*
 * Translates between object names and the choices they stand for, by means of constant tables of
 * codes and labels. A choice is held as an index into its table, with -1 for none, so the order of
 * the entries matters to code that stores or compares indices. ParseDummyName reads a light dummy
 * by fixed character positions and MakeDummyName joins the codes again in the same field order.
 */
#include "highstakes/part_names.h"

namespace highstakes {

// "Dummy:" must stay at index kDummyPartType (26), because FindPartType and MakeDummyName take the
// prefix from that entry.
const std::array<Labelled, kPartTypeCount> FcePartTypes = {{
    {":HB", "High detailed body"},
    {":HLFW", "High detailed left front wheel"},
    {":HRFW", "High detailed right front wheel"},
    {":HLRW", "High detailed left rear wheel"},
    {":HRRW", "High detailed right rear wheel"},
    {":HLMW", "High detailed left middle wheel"},
    {":HRMW", "High detailed right middle wheel"},
    {":MB", "Medium detailed body"},
    {":MLFW", "Medium detailed left front wheel"},
    {":MRFW", "Medium detailed right front wheel"},
    {":MLRW", "Medium detailed left rear wheel"},
    {":MRRW", "Medium detailed right rear wheel"},
    {":MLMW", "Medium detailed left middle wheel"},
    {":MRMW", "Medium detailed right middle wheel"},
    {":LB", "Low detailed body"},
    {":TB", "Very low detailed (tiny) body"},
    {":OND", "Drivers' hair and steering wheel"},
    {":OD", "Driver, holding steering wheel"},
    {":OH", "Driver head"},
    {":ODL", "Dashboard (highlighted)"},
    {":OLM", "Left external mirror"},
    {":ORM", "Right external mirror"},
    {":OLB", "Left front brake"},
    {":ORB", "Right front brake"},
    {":OL", "Popup light"},
    {":OT", "Top of convertibles (soft/hard top)"},
    {"Dummy:", "Dummy"},
}};

// The entries below kFirstSpecialKind (6) have one-character codes, which ParseDummyName compares
// with the first character alone. The later ones are searched for as substrings and the first hit
// wins, so ":LICENSE_EURO" has to stand before ":LICENSE", which it contains.
const std::array<Labelled, kDummyKindCount> FceDummyKinds = {{
    {"H", "Headlight"},
    {"T", "Taillight"},
    {"B", "Breaklight"},
    {"R", "Reverselight"},
    {"P", "Direction Indicator"},
    {"S", "Siren"},
    {":LICENSE_EURO", "License Plate (Europe)"},
    {":LICENSE", "License Plate (high)"},
    {":LICMED", "License Plate (medium)"},
    {":LICLOW", "License Plate (low)"},
    {":SMOKE", "Smoke generator"},
    {":WATER", "Water generator"},
}};

namespace {

constexpr Labelled kColours[] = {{"W", "White"}, {"R", "Red"}, {"B", "Blue"}, {"O", "Orange"}};
constexpr Labelled kFlashing[] = {{"YN", "No flashing"}, {"YO", "Flashing 1"}, {"YE", "Flashing 2"}};
// In the three digit lists an entry's index equals its digit, so a field value of 5 is written as
// "5".
constexpr Labelled kIntensity[] = {{"0", "Broken (0)"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"},
                                   {"5", "5"},          {"6", "6"}, {"7", "7"}, {"8", "8"}, {"9", "9"}};
constexpr Labelled kBlink[] = {{"0", "Constant"},  {"1", "Moment #1"}, {"2", "Moment #2"}, {"3", "Moment #3"},
                               {"4", "Moment #4"}, {"5", "Moment #5"}, {"6", "Moment #6"}, {"7", "Moment #7"},
                               {"8", "Moment #8"}, {"9", "Moment #9"}};
constexpr Labelled kDelay[] = {{"0", "No Delay"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"},
                               {"5", "5"},        {"6", "6"}, {"7", "7"}, {"8", "8"}, {"9", "9"}};

// Where each light field sits in the text after "Dummy:" (after the kind's
// one character), and how long it is.
constexpr size_t kFieldAt[LF_COUNT] = {1, 2, 4, 5, 6};
// The offsets above follow from these lengths: the kind takes position 0, so the fields start at
// 1, 1+1=2, 2+2=4, 5 and 6, and a full light name has 7 characters.
constexpr size_t kFieldLength[LF_COUNT] = {1, 2, 1, 1, 1};

int FindEntry(const Labelled* entries, int count, const std::string& code) {
    for (int i = 0; i < count; ++i)
        if (code == entries[i].code) return i;
    return -1;
}

}  // namespace

// The counts must match the arrays, since the pointer carries no length and both FindEntry and
// MakeDummyName rely on the count as their bound.
LightFieldEntries LightFieldChoices(LightField field) {
    switch (field) {
        case LF_COLOUR: return {kColours, 4};
        case LF_FLASHING: return {kFlashing, 3};
        case LF_INTENSITY: return {kIntensity, 10};
        case LF_BLINK: return {kBlink, 10};
        default: return {kDelay, 10};
    }
}

int FindPartType(const std::string& name) {
    // A dummy's kind and colour may spell a part's code ("Dummy:HB..." is a
    // blue headlight, not a body): a name that starts with "Dummy:" is a dummy.
    if (name.rfind(FcePartTypes[kDummyPartType].code, 0) == 0) return kDummyPartType;
    for (int i = 0; i < kPartTypeCount; ++i)
        if (name.find(FcePartTypes[size_t(i)].code) != std::string::npos) return i;
    return -1;
}

DummySettings ParseDummyName(const std::string& text) {
    DummySettings s;
    if (text.empty()) return s;
    if (text[0] == ':') {
        for (int k = kFirstSpecialKind; k < kDummyKindCount; ++k)
            if (text.find(FceDummyKinds[size_t(k)].code) != std::string::npos) {
                s.kind = k;
                break;
            }
        return s;
    }
    for (int k = 0; k < kFirstSpecialKind; ++k)
        if (text[0] == FceDummyKinds[size_t(k)].code[0]) s.kind = k;
    for (int f = 0; f < LF_COUNT; ++f) {
        // The fields lie one after another, so once one does not fit, the later ones cannot
        // either. "HWYO5" has 5 characters: colour, flashing and intensity give 0, 1 and 5, while
        // blink would need 5+1=6 and stays -1 together with delay.
        if (kFieldAt[f] + kFieldLength[f] > text.size()) break;
        const LightFieldEntries e = LightFieldChoices(LightField(f));
        s.field[f] = FindEntry(e.entries, e.count, text.substr(kFieldAt[f], kFieldLength[f]));
    }
    return s;
}

std::string MakeDummyName(const DummySettings& s) {
    std::string name = FcePartTypes[kDummyPartType].code;
    if (s.kind >= kFirstSpecialKind && s.kind < kDummyKindCount) return name + FceDummyKinds[size_t(s.kind)].code;
    if (s.kind >= 0 && s.kind < kFirstSpecialKind) name += FceDummyKinds[size_t(s.kind)].code;
    for (int f = 0; f < LF_COUNT; ++f) {
        const LightFieldEntries e = LightFieldChoices(LightField(f));
        // An index outside its list adds no text, so settings with nothing chosen give just
        // "Dummy:".
        if (s.field[f] >= 0 && s.field[f] < e.count) name += e.entries[s.field[f]].code;
    }
    return name;
}

std::string MakePartName(int type, bool damages) {
    std::string name = type >= 0 && type < kPartTypeCount ? FcePartTypes[size_t(type)].code : "";
    return damages ? name + "[D]" : name;
}

}  // namespace highstakes
