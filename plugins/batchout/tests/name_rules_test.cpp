// Group names from name masks, and the file names made from object and group
// names.
#include <gtest/gtest.h>

#include "batchout/logic/export_run.h"
#include "batchout/logic/name_mask.h"

namespace {

using batchout::MakeTargetName;
using batchout::MatchNameMask;

struct tMaskCase {
    const char* name;
    const char* mask;
    const char* group;  // nullptr: no match
};

TEST(NameMask, CapturesTheGroupName) {
    const tMaskCase cases[] = {
        {"body[01]", "%file%[*]", "body"},
        {"Body[02]", "%file%[*]", "body"},
        {"wheel_lf", "%file%_??", "wheel"},
        {"wheel_lf", "%file%_?", nullptr},          // '?' is one character: "f" then "_" fails at "l"
        {"car.door.left", "%file%.*", "car.door"},  // the nearest '.' from the end
        {"longname[1]", "%file.4%[*]", "long"},
        {"longname[1]", "%file.0%[*]", "longname"},
        {"x_body", "_%file%", "body"},
        {"body", "*%file%", nullptr},          // the token follows no plain character
        {"body[01]", "[*]", nullptr},          // no capture token
        {"a[1]", "%file%%file%[*]", nullptr},  // two tokens
        {"abc", "", nullptr},
        {"[01]", "%file%[*]", nullptr},   // nothing captured
        {"body]", "%file%[*]", nullptr},  // no '[' to reach back to
    };
    for (const tMaskCase& c : cases) {
        const std::optional<std::string> got = MatchNameMask(c.name, c.mask);
        if (c.group)
            EXPECT_EQ(got.value_or("(none)"), c.group) << c.name << " / " << c.mask;
        else
            EXPECT_FALSE(got.has_value()) << c.name << " / " << c.mask << " gave " << *got;
    }
}

TEST(NameMask, LongTextsAreCutNotOverrun) {
    const std::string name = std::string(100, 'a') + "[1]";
    EXPECT_FALSE(MatchNameMask(name, "%file%[*]").has_value()) << "the 63-character copy holds no '['";
    const std::string longMask = "%file%" + std::string(40, 'z');
    EXPECT_FALSE(MatchNameMask("abc", longMask).has_value());
    EXPECT_EQ(MatchNameMask(std::string(70, 'b') + "", "%file%").value_or(""), std::string(63, 'b'));
}

TEST(TargetName, OneComponentWithTheWholeExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"Chassis", "chassis.mx"},   {"Chassis.MX", "chassis.mx"},
        {"mxbody", "mxbody.mx"},  // the extension text inside the name is not its extension
        {"body.mxa", "body.mxa.mx"}, {"../up\\evil", ".._up_evil.mx"},
        {"C:\\car", "c__car.mx"},    {"/etc/passwd", "_etc_passwd.mx"},
    };
    for (const auto& [name, file] : cases) EXPECT_EQ(MakeTargetName(name, "mx").value_or("(none)"), file) << name;
    EXPECT_FALSE(MakeTargetName("..", "mx").has_value());
    EXPECT_FALSE(MakeTargetName("", "mx").has_value());
    EXPECT_EQ(MakeTargetName("Body", "").value_or(""), "body");
}

}  // namespace
