// Finding a material by its name under each of the filters' rules.
#include <gtest/gtest.h>

#include <string>

#include "fennick/direct3d.h"
#include "filtercommon/material_lookup.h"

namespace {

using filterkit::FindMaterialByName;
using filterkit::NameMatch;

TEST(MaterialLookup, EachRuleFindsTheFirstMatchingMaterial) {
    CDirect3D engine;
    // Longer than the name a material stores, so an exact search has to cut the text it is given
    // the same way to find it.
    std::string longName(70, 'n');
    // The answers below are positions in this list. Two names differ in case alone, which
    // separates the rules: "paint" is not in "Paint" or "Matte Paint", so the case-sensitive
    // search goes on to 3.
    for (const char* name : {"Paint", "Matte Paint", "Textured: body.bmp", "matte paint", longName.c_str()})
        engine.CreateMaterial({.name = name});
    const struct Case {
        const char* text;
        NameMatch match;
        // The empty text is part of every name, so Contains answers 0 where Exact answers -1.
        // UpperCaseContains raises only the material's name: "MATTE" is found in "MATTE PAINT" at
        // 1, while "matte" can match nothing. A null text finds nothing under each rule.
        int found;
    } cases[] = {
        {"Matte Paint", NameMatch::Exact, 1},
        {"matte paint", NameMatch::Exact, 3},
        {"Matte", NameMatch::Exact, -1},
        {"Paint", NameMatch::Exact, 0},
        {longName.c_str(), NameMatch::Exact, 4},  // both cut to the stored 63 characters
        {"", NameMatch::Exact, -1},
        {"Paint", NameMatch::Contains, 0},
        {"paint", NameMatch::Contains, 3},
        {"body.bmp", NameMatch::Contains, 2},
        {"Body.bmp", NameMatch::Contains, -1},
        {"", NameMatch::Contains, 0},
        {"MATTE", NameMatch::UpperCaseContains, 1},
        {"TEXTURED: BODY", NameMatch::UpperCaseContains, 2},
        {"matte", NameMatch::UpperCaseContains, -1},  // the text keeps its case
        {nullptr, NameMatch::Exact, -1},
        {nullptr, NameMatch::Contains, -1},
        {nullptr, NameMatch::UpperCaseContains, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMaterialByName(engine, c.text, c.match), c.found)
            << (c.text ? c.text : "(null)") << " " << int(c.match);
}

TEST(MaterialLookup, AnEmptyEngineHasNone) {
    const CDirect3D engine;
    // The empty text finds the first material under Contains when there is one, so here the -1
    // comes from the empty list.
    for (NameMatch match : {NameMatch::Exact, NameMatch::Contains, NameMatch::UpperCaseContains})
        EXPECT_EQ(FindMaterialByName(engine, "", match), -1);
}

}  // namespace
