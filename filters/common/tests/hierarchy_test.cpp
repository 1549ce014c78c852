// The parent of an object through the hierarchy request, with a stub in
// place of the host's request function.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "dravel/objectset.h"
#include "filtercommon/hierarchy.h"
#include "sdk/requests.h"

namespace {

// What the stub answers and what it saw.
struct StubState {
    const char* parent = nullptr;  // handed out as a strdup'ed copy
    bool writes = true;            // false: nobody serves the code
    // What the request function returns, apart from the name it hands out; the cases vary the two
    // separately.
    uintptr_t result = 0;
    int calls = 0;
    DWORD code = 0;
    uintptr_t a2 = 0, a3 = 0;
    std::string child;
    bool outWasNull = false;
};
StubState gStub;

// Notes the arguments it is called with, then answers through the pointer in a5. A null child name
// is noted as an empty string, and a null a5 is left alone.
uintptr_t Stub(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    ++gStub.calls;
    gStub.code = code;
    gStub.a2 = a2;
    gStub.a3 = a3;
    gStub.child = a4 ? reinterpret_cast<const char*>(a4) : "";
    char** out = reinterpret_cast<char**>(a5);
    // Read before the next line writes the answer, or it would show the stub's own pointer in
    // place of the caller's starting value.
    gStub.outWasNull = out && !*out;
    if (gStub.writes && out) *out = gStub.parent ? strdup(gStub.parent) : nullptr;
    return gStub.result;
}

class ParentIndex : public ::testing::Test {
protected:
    void SetUp() override {
        // The stub's state is global and outlives a test, so each test starts from a fresh one.
        gStub = StubState();
        // "wheel" stands at 1 and at 3, so a search that took the last match instead of the first
        // would answer 3.
        for (const char* name : {"body", "wheel", "door", "wheel"}) {
            tObject o(name);
            set_.AddObject(&o);
        }
    }
    tObjectSet set_;
};

TEST_F(ParentIndex, AsksTheRequestAndFindsTheFirstObjectOfThatName) {
    gStub.parent = "wheel";
    EXPECT_EQ(FindParentObjectIndex(&set_, "door", Stub), 1);
    EXPECT_EQ(gStub.calls, 1);
    EXPECT_EQ(gStub.code, SR_HIER_GET_PARENT);
    // The number is checked beside the constant, so a change to the constant's value fails here
    // too.
    EXPECT_EQ(gStub.code, 0x8023u);
    EXPECT_EQ(gStub.a2, reinterpret_cast<uintptr_t>(&set_));
    EXPECT_EQ(gStub.a3, 0u);
    EXPECT_EQ(gStub.child, "door");
    EXPECT_TRUE(gStub.outWasNull);  // the out pointer starts NULL
}

TEST_F(ParentIndex, NoParentInEveryForm) {
    // The first two cases both hand out NULL and differ only in the returned number, so a result
    // of 0 or 1 makes no parent by itself. With "body" the name is in the scene, but the stub
    // never writes it: the out pointer keeps its NULL and the answer is -1.
    struct {
        const char* what;
        const char* parent;
        bool writes;
        uintptr_t result;
    } cases[] = {
        {"a root link", nullptr, true, 0},          {"no link", nullptr, true, 1},
        {"no hierarchy plug-in", "body", false, 0}, {"a parent not in the scene", "roof", true, 0},
        {"an empty parent name", "", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gStub.parent = c.parent;
        gStub.writes = c.writes;
        gStub.result = c.result;
        EXPECT_EQ(FindParentObjectIndex(&set_, "door", Stub), -1);
    }
    // A missing request function, object set or child name gives the same -1 as an object without
    // a parent.
    EXPECT_EQ(FindParentObjectIndex(&set_, "door", nullptr), -1);
    EXPECT_EQ(FindParentObjectIndex(nullptr, "door", Stub), -1);
    EXPECT_EQ(FindParentObjectIndex(&set_, nullptr, Stub), -1);
}

}  // namespace
