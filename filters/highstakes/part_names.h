// What an object's name says to the car file: its part type (the first
// known code the name contains) and, for a dummy, its kind and light fields.
#pragma once
#include <array>
#include <string>

namespace highstakes {

struct Labelled {
    const char* code;
    const char* label;
};

constexpr int kPartTypeCount = 27;
constexpr int kDummyPartType = 26;
extern const std::array<Labelled, kPartTypeCount> FcePartTypes;

constexpr int kDummyKindCount = 12;
constexpr int kFirstSpecialKind = 6;  // kinds from here on are special dummies (codes starting ":")
extern const std::array<Labelled, kDummyKindCount> FceDummyKinds;

// The five fields of a light dummy after its kind, in name order.
enum LightField { LF_COLOUR, LF_FLASHING, LF_INTENSITY, LF_BLINK, LF_DELAY, LF_COUNT };
// The entries of each field's combo box: codes and labels.
struct LightFieldEntries {
    const Labelled* entries;
    int count;
};
LightFieldEntries LightFieldChoices(LightField field);

// The index of the object's part type: the dummy type for a name that
// starts with "Dummy:", else the first type whose code the name contains;
// -1 when the name holds none.
int FindPartType(const std::string& name);

// A dummy's settings: the kind and each light field as an entry index; -1
// where nothing is chosen.
struct DummySettings {
    int kind = -1;
    int field[LF_COUNT] = {-1, -1, -1, -1, -1};
};

// The settings a dummy name stands for (the text after "Dummy:").  A light
// dummy's fields are taken only as far as the name reaches: a field the
// name is too short for stays unchosen.
DummySettings ParseDummyName(const std::string& afterPrefix);
// The name a dummy's settings give, "Dummy:" included.
std::string MakeDummyName(const DummySettings& settings);
// The name of a part type (with "[D]" for damages); "" / "[D]" without a type.
std::string MakePartName(int type, bool damages);

}  // namespace highstakes
