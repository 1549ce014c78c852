// The .smf codec alone: what the writer puts into its lines and fields and
// what the reader takes back, LF written and LF or CRLF read.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string_view>

#include "evolution/smf.h"
#include "evolution_fixture.h"

namespace {

using evotest::String;
using evotest::Text;

// The valid one-face model the writer tests start from. Each call builds a new one, so a case may
// damage its copy without touching the next. It carries a texture line because EVO2 needs one; its
// index triple 0, 1, 2 uses exactly the three vertices it has.
smf::Model OneTriangle() {
    smf::Object o;
    o.name = "tri";
    o.material = {0.75f, 0.125f, 0.5f, 0, 1, "NULL.RAW"};
    o.textureLine = "\"null.tif\"";
    // The third vertex's z of 1e-7 is below half of the last of six decimals, so it must come out
    // as 0.000000 and not in exponent form. The other values are exact in binary, which lets the
    // test compare them with == after reading.
    o.vertices = {{1, 2, 3, 0, 1, 0, 0, 0}, {-1.5f, 0, 0, 0, 1, 0, 1, 0}, {0, 0, 1e-7f, 0, 0, 1, 0.25f, 1}};
    o.faces = {{0, 1, 2}};
    smf::Model m;
    m.objects.push_back(o);
    return m;
}

}  // namespace

TEST(SmfCodec, WritesLfAndReadsCrlf) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(smf::WriteModel(OneTriangle(), smf::kEvo2, bytes, error)) << error;
    const std::string text = String(bytes);
    // The whole text is compared, so order, separators and decimals are all fixed here. The counts
    // line "3,1,1,0" holds the three vertices and the one face in its first and third fields.
    EXPECT_EQ(text,
              "C3DModel\n4\n1\n0,50\ntri\n1\n1\n3,1,1,0\nv1\n0.750000,0.125000,0.500000,0,1,NULL.RAW\n\"null.tif\"\n"
              "1.000000,2.000000,3.000000,0.000000,1.000000,0.000000,0.000000,0.000000\n"
              "-1.500000,0.000000,0.000000,0.000000,1.000000,0.000000,1.000000,0.000000\n"
              "0.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.250000,1.000000\n"
              "0,1,2\n");
    std::string crlf;
    // Each LF grows into CR LF and every other character is copied, so both forms carry the same
    // content and must read to the same model.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& form : {text, crlf}) {
        const smf::ReadResult r = smf::ReadModel(Text(form), smf::kEvo2);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.file.objects.size(), 1u);
        const smf::Object& o = r.file.objects[0];
        EXPECT_EQ(o.name, "tri");
        EXPECT_EQ(o.material.texture, "NULL.RAW");
        EXPECT_EQ(o.textureLine, "\"null.tif\"");
        EXPECT_EQ(o.material.diffuse, 0.75f);
        EXPECT_EQ(o.vertices[1][0], -1.5f);
        EXPECT_EQ(o.faces[0], (smf::Face{0, 1, 2}));
    }
}

// Numbers with an exponent or without decimals are read (the game's own
// reader takes them); the header's first and last lines are not compared;
// blank lines at the end are allowed.
TEST(SmfCodec, ReadsWhatTheGamesReaderTakes) {
    // The counts line "1,1,0,0" gives one vertex and no faces, so the blank lines follow the
    // vertex line directly. One of them ends with LF and one with CR LF. The texture token holds a
    // single backslash, which the reader must keep.
    const std::string text =
        "anything\n4\n1\n0,whatever\nx\n0\n1\n1,1,0,0\n1e-1,2.5E+0,3,1,0,A\\B.RAW\n-1,0.5,7,0,0,0,0,0\n\n\r\n";
    uint32_t count = 0;
    std::string error;
    ASSERT_TRUE(smf::ReadHeader(Text(text), count, error)) << error;
    EXPECT_EQ(count, 1u);
    const smf::ReadResult r = smf::ReadModel(Text(text), smf::kEvo1);
    ASSERT_TRUE(r.ok) << r.error;
    // 0.1 has no exact binary form, so it is compared within a few units of the last place; 2.5
    // and 7 are exact and compared as such.
    EXPECT_FLOAT_EQ(r.file.objects[0].material.diffuse, 0.1f);
    EXPECT_EQ(r.file.objects[0].material.specular, 2.5f);
    EXPECT_EQ(r.file.objects[0].material.texture, "A\\B.RAW");
    EXPECT_EQ(r.file.objects[0].vertices[0][2], 7.0f);
}

// Spaces and tabs may stand around a line and around each field; no other
// blank does, and only those and line breaks may follow the last object.
TEST(SmfCodec, SpacesAndTabsAloneAreBlanks) {
    const std::string header = "C3DModel\n4\n1\n0,50\n";
    const std::string counts = "x\n0\n1\n1,1,0,0\n", vertex = "0,0,0,0,0,0,0,0\n";
    const std::string material = "1,0,0,0,1,NULL.RAW\n";
    struct tCase {
        const char* name;
        std::string file;
        const char* why;  // nullptr: read
    } cases[] = {
        {"plain", header + counts + material + vertex, nullptr},
        {"padded fields", header + "\t x \n 0\t\n1\n 1 ,\t1, 0 ,0\t\n 1 , 0,0 ,\t0,1 , NULL.RAW \n" + vertex, nullptr},
        {"blanks after the last object", header + counts + material + vertex + " \t\r\n\n", nullptr},
        {"form feed after the last object", header + counts + material + vertex + "\f", "text after the last object"},
        {"NUL after the last object", header + counts + material + vertex + std::string(1, '\0'),
         "text after the last object"},
        {"vertical tab around a count", header + "x\n\v0\n", "line 6: a whole number expected"},
        {"form feed around a field", header + counts + "1,0,0,\f0,1,NULL.RAW\n" + vertex, "line 9: a material line"},
    };
    // A case without `why` must be read; the others must fail with `why` somewhere in the error,
    // so the wording around it may change.
    for (const tCase& c : cases) {
        const smf::ReadResult r = smf::ReadModel(Text(c.file), smf::kEvo1);
        if (!c.why) {
            EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
            continue;
        }
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << c.name << ": " << r.error;
    }
}

// A vertex line holds eight finite C-locale numbers, a face line three
// unsigned whole numbers below the object's vertex count, each field between
// ',' with spaces and tabs around it: every form of number the fields take
// reads to its value, and a line of another form is refused.
TEST(SmfCodec, VertexAndFaceFieldsReadByTheirRules) {
    const std::string head = "C3DModel\n4\n1\n0,50\nx\n0\n1\n2,1,1,0\n1,0,0,0,1,NULL.RAW\n";
    const std::string second = "0,0,0,0,0,0,0,0\n";
    // `values` counts only for cases that are read; the refused ones leave it empty.
    struct tCase {
        const char* name;
        std::string vertex, face;
        std::array<float, 8> values;  // of the first vertex line
        const char* why;              // nullptr: read
    } cases[] = {
        {"plain decimals",
         "1.5,-2.250000,0,-0.000000,12,0.1,1706.099976,43.60915565490723\n",
         "0,1,1\n",
         {1.5f, -2.25f, 0, -0.0f, 12, 0.1f, 1706.099976f, 43.60915565490723f},
         nullptr},
        {"other forms",
         "+1,1e2,.5,2.,-1.5E-1,\t 3 ,0.30000001, 1234567890123456789012\n",
         " 1 ,\t0, 00001\n",
         {1, 100, 0.5f, 2, -0.15f, 3, 0.30000001f, 1234567890123456789012.0f},
         nullptr},
        {"nan", "nan,0,0,0,0,0,0,0\n", "0,1,1\n", {}, "line 10: a vertex line of eight numbers expected"},
        {"infinite", "0,0,0,0,0,0,0,1e39\n", "0,1,1\n", {}, "line 10: a vertex line of eight numbers expected"},
        {"seven fields", "0,0,0,0,0,0,0\n", "0,1,1\n", {}, "line 10: a vertex line of eight numbers expected"},
        {"nine fields", "0,0,0,0,0,0,0,0,0\n", "0,1,1\n", {}, "line 10: a vertex line of eight numbers expected"},
        {"two numbers in a field",
         "0,0,0,0 1,0,0,0,0\n",
         "0,1,1\n",
         {},
         "line 10: a vertex line of eight numbers expected"},
        {"signed corner", "0,0,0,0,0,0,0,0\n", "0,+1,1\n", {}, "line 12: a face line of three vertex indices"},
        {"hexadecimal corner", "0,0,0,0,0,0,0,0\n", "0,0x1,1\n", {}, "line 12: a face line of three vertex indices"},
        {"eleven digits", "0,0,0,0,0,0,0,0\n", "0,00000000001,1\n", {}, "line 12: a face line of three vertex indices"},
        {"four corners", "0,0,0,0,0,0,0,0\n", "0,1,1,1\n", {}, "line 12: a face line of three vertex indices"},
        {"corner past the vertices", "0,0,0,0,0,0,0,0\n", "0,1,2\n", {}, "line 12: the face uses vertex 2 of 2"},
    };
    for (const tCase& c : cases) {
        for (const char* lineEnd : {"\n", "\r\n"}) {
            std::string file = head + c.vertex + second + c.face;
            // For CR LF a CR goes in before each LF. The insertion moves the LF one place on, so
            // `at++` follows it and the loop's own `++at` steps past it; without the first step
            // the same LF would be found forever. For LF the loop changes nothing.
            for (size_t at = 0; (at = file.find('\n', at)) != std::string::npos; ++at)
                if (std::string_view(lineEnd) == "\r\n") file.insert(at++, "\r");
            const smf::ReadResult r = smf::ReadModel(Text(file), smf::kEvo1);
            if (c.why) {
                EXPECT_FALSE(r.ok) << c.name;
                EXPECT_NE(r.error.find(c.why), std::string::npos) << c.name << ": " << r.error;
                continue;
            }
            ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
            const smf::Object& o = r.file.objects[0];
            // The bytes are compared because == takes -0 and 0 as equal, and the field "-0.000000"
            // has to keep its sign.
            for (size_t k = 0; k < 8; ++k)
                EXPECT_EQ(std::memcmp(&o.vertices[0][k], &c.values[k], sizeof(float)), 0)
                    << c.name << " field " << k << ": " << o.vertices[0][k];
            // Both readable cases end their face with vertex 1, once written as "00001": leading
            // zeros are taken there, while the eleven-digit form is refused.
            EXPECT_EQ(o.faces[0][2], 1u) << c.name;
        }
    }
}

// The writer bounds every name to its field and keeps it one word; it
// refuses what its reader would not take back.
TEST(SmfCodec, WriterBoundsNamesAndRefusesWhatCannotBeRead) {
    EXPECT_EQ(smf::Token("a b\tc\x01"), "a_b_c_");
    EXPECT_EQ(smf::Token(std::string(40, 'n')), std::string(31, 'n'));
    // Each `damage` spoils one thing in an otherwise valid object. Index 3 is the first one
    // outside three vertices.
    struct Case {
        const char* name;
        void (*damage)(smf::Object&);
        const char* error;
    } cases[] = {
        {"index", [](smf::Object& o) { o.faces[0][2] = 3; }, "a face uses a vertex outside the object"},
        {"infinite", [](smf::Object& o) { o.vertices[0][1] = INFINITY; }, "not finite"},
        {"nan material", [](smf::Object& o) { o.material.power = NAN; }, "not finite"},
        {"no name", [](smf::Object& o) { o.name.clear(); }, "the object has no name"},
        {"no texture line", [](smf::Object& o) { o.textureLine.clear(); }, "the texture has no name"},
    };
    for (const Case& c : cases) {
        smf::Model m = OneTriangle();
        c.damage(m.objects[0]);
        std::vector<uint8_t> bytes;
        std::string error;
        // EVO2 is used for all cases because only that dialect has the quoted texture line that
        // the last case empties.
        EXPECT_FALSE(smf::WriteModel(m, smf::kEvo2, bytes, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    // The reader refuses an object name of more than one word, so the writer has to join "front
    // left wheel" with '_' for its own file to be read back.
    smf::Model spaced = OneTriangle();
    spaced.objects[0].name = "front left wheel";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(smf::WriteModel(spaced, smf::kEvo1, bytes, error));
    const smf::ReadResult r = smf::ReadModel(bytes, smf::kEvo1);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.file.objects[0].name, "front_left_wheel");
}

// Counts are checked against the bytes before anything is sized by them.
TEST(SmfCodec, HugeCountsAreRefusedBeforeAllocation) {
    // 4294967295 is the largest 32-bit count, so it passes as a number and only the bytes left in
    // the file can refuse it. The last check uses 4294967296, one more than 32 bits hold.
    const smf::ReadResult many = smf::ReadModel(Text("C3DModel\n4\n4294967295\n0,50.0\n"), smf::kEvo1);
    EXPECT_FALSE(many.ok);
    // Zero vertices and 4294967295 faces: the vertex count passes, so the refusal has to come from
    // the face count's own check.
    const smf::ReadResult faces =
        smf::ReadModel(Text("C3DModel\n4\n1\n0,50.0\nx\n1\n1\n0,1,4294967295,0\n1,1,1,0,1,NULL.RAW\n"), smf::kEvo1);
    EXPECT_FALSE(faces.ok);
    EXPECT_NE(faces.error.find("more faces than the file holds"), std::string::npos) << faces.error;
    EXPECT_FALSE(smf::ReadModel(Text("C3DModel\n4\n4294967296\n0,50.0\n"), smf::kEvo1).ok);
}
